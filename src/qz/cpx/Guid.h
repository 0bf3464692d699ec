// GUIDs as text, in the form {05E5B418-0D25-46AF-B95A-1AF0AB2A944A}. Digits are written in upper case and
// read in either.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "qz/cpx/StringBase.h"

namespace qz::cpx {

namespace Guid {

void toString(const GUID& guid, StringBase& text);

/// Throws BadGuidString for anything but the exact form.
GUID fromString(std::wstring_view text);
GUID fromString(const StringBase& text);

/// Answers 0, or 1 and the null GUID when the text is malformed or null.
int fromWideText(const wchar_t* text, GUID& guid) noexcept;

}  // namespace Guid

std::wstring guidToWString(const GUID& guid);

/// The null GUID when the text is malformed.
GUID wstringToGuid(std::wstring_view text) noexcept;

}  // namespace qz::cpx
