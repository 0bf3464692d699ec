// Loading libraries. "folder\name.dll" stands for "folder/name.dll", or else "folder/libname.so".
#pragma once

#include "Base.h"

using HINSTANCE = struct Win32Module*;
using HMODULE = HINSTANCE;
using FARPROC = std::intptr_t (*)();

inline constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 8;

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

SYSTEM_API HMODULE LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags);
SYSTEM_API FARPROC GetProcAddress(HMODULE library, LPCSTR name);
SYSTEM_API BOOL FreeLibrary(HMODULE library);

/// The library if it is loaded, else null. Adds no reference.
SYSTEM_API HMODULE GetModuleHandleW(LPCWSTR name);

/// A null library means the program.
SYSTEM_API DWORD GetModuleFileNameA(HMODULE library, LPSTR path, DWORD capacity);
