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

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 4;

/// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, the library that holds the code or data at `name`, which may
/// be the program. It adds a reference, which FreeLibrary gives back. No other flag is known.
SYSTEM_API BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* library);

/// Gives back a reference on the library and ends the calling thread, which must be one that _beginthreadex
/// started. The library goes only once the thread is out of it, so it may be the one that called.
SYSTEM_API __attribute__((noreturn)) void FreeLibraryAndExitThread(HMODULE library, DWORD exitCode);

/// A null library means the program.
SYSTEM_API DWORD GetModuleFileNameA(HMODULE library, LPSTR path, DWORD capacity);
