// The registry: HKEY_LOCAL_MACHINE alone, held in memory and empty at first. As on Windows, the 32-bit view
// of SOFTWARE is its subkey Wow6432Node.
#pragma once

#include "Base.h"

using HKEY = struct Win32Key*;
using LSTATUS = LONG;
using REGSAM = DWORD;

#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(0x80000002))

inline constexpr REGSAM KEY_QUERY_VALUE = 0x1;
inline constexpr REGSAM KEY_SET_VALUE = 0x2;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_VOLATILE = 1;

SYSTEM_API LSTATUS RegOpenKeyExA(HKEY parent, LPCSTR path, DWORD options, REGSAM access, HKEY* key);
SYSTEM_API LSTATUS RegOpenKeyExW(HKEY parent, LPCWSTR path, DWORD options, REGSAM access, HKEY* key);
SYSTEM_API LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                                    DWORD* size);
SYSTEM_API LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                                    DWORD* size);
SYSTEM_API LSTATUS RegCloseKey(HKEY key);

SYSTEM_API LSTATUS RegCreateKeyExW(HKEY parent, LPCWSTR path, DWORD reserved, LPWSTR keyClass, DWORD options,
                                   REGSAM access, void* security, HKEY* key, DWORD* disposition);
SYSTEM_API LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                  DWORD size);
SYSTEM_API LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
SYSTEM_API LSTATUS RegDeleteTreeW(HKEY parent, LPCWSTR path);
