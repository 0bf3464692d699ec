// Conversion between wide text and the ANSI code page or UTF-8.
#pragma once

#include "Base.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

/// Malformed UTF-8 becomes U+FFFD. The flags are ignored, here and below.
SYSTEM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out,
                                   int capacity);

/// A character that the code page lacks becomes "?"; no look-alike is tried. The last two must be null.
SYSTEM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out,
                                   int capacity, LPCSTR defaultCharacter, BOOL* usedDefault);
