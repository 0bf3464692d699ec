#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <unistd.h>

#include "standin/win32/Encoding.h"
#include "standin/win32/LastError.h"

using namespace standin::win32;

namespace {

std::string sharedObjectPath(std::string path) {
    constexpr std::string_view kExtension = ".dll";
    if (path.ends_with(kExtension)) path.resize(path.size() - kExtension.size());
    return path.insert(path.rfind('/') + 1, "lib") + ".so";
}

/// The platform's loader takes one library in or out at a time, and so what a thread did before it let go of
/// a library comes before that library's unloading on another thread.
std::recursive_mutex loaderLock;

HMODULE open(LPCWSTR path, int mode) {
    if (!path) return fail<HMODULE>(ERROR_INVALID_PARAMETER);
    const std::scoped_lock lock(loaderLock);
    std::string file = toUtf8(path);
    std::ranges::replace(file, '\\', '/');
    void* library = dlopen(file.c_str(), RTLD_NOW | mode);
    if (!library) library = dlopen(sharedObjectPath(file).c_str(), RTLD_NOW | mode);
    return library ? static_cast<HMODULE>(library) : fail<HMODULE>(ERROR_MOD_NOT_FOUND);
}

std::string pathOf(HMODULE library) {
    if (library) {
        const link_map* entry = nullptr;
        return dlinfo(library, RTLD_DI_LINKMAP, &entry) == 0 ? entry->l_name : "";
    }
    std::array<char, PATH_MAX> path{};
    return readlink("/proc/self/exe", path.data(), path.size() - 1) > 0 ? path.data() : "";
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR path, HANDLE, DWORD) {
    if (const LONG error = injectedError(__func__)) return fail<HMODULE>(error);
    return open(path, RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE library, LPCSTR name) {
    // dlsym also searches what the library depends on.
    void* symbol = library ? dlsym(library, name) : nullptr;
    Dl_info owner{};
    const bool isOwn = symbol && dladdr(symbol, &owner) != 0 && owner.dli_fname == pathOf(library);
    return isOwn ? reinterpret_cast<FARPROC>(symbol) : fail<FARPROC>(ERROR_PROC_NOT_FOUND);
}

BOOL FreeLibrary(HMODULE library) {
    const std::scoped_lock lock(loaderLock);
    return library && dlclose(library) == 0 ? TRUE : fail<BOOL>(ERROR_INVALID_HANDLE);
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* library) {
    if (!library || flags != GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
        return fail<BOOL>(ERROR_INVALID_PARAMETER);
    }
    *library = nullptr;
    const std::scoped_lock lock(loaderLock);
    Dl_info owner{};
    link_map* entry = nullptr;
    if (dladdr1(name, &owner, reinterpret_cast<void**>(&entry), RTLD_DL_LINKMAP) == 0 || !entry) {
        return fail<BOOL>(ERROR_MOD_NOT_FOUND);
    }
    // The program has no name of its own in the loader's list.
    const bool isProgram = *entry->l_name == '\0';
    *library = static_cast<HMODULE>(isProgram ? dlopen(nullptr, RTLD_NOW)
                                              : dlopen(entry->l_name, RTLD_NOW | RTLD_NOLOAD));
    return *library ? TRUE : fail<BOOL>(ERROR_MOD_NOT_FOUND);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    const std::scoped_lock lock(loaderLock);
    HMODULE library = open(name, RTLD_NOLOAD);
    if (library) dlclose(library);
    return library;
}

DWORD GetModuleFileNameA(HMODULE library, LPSTR path, DWORD capacity) {
    const std::string whole = pathOf(library);
    if (whole.empty()) return fail<DWORD>(ERROR_MOD_NOT_FOUND);
    if (capacity != 0) path[whole.copy(path, capacity - 1)] = '\0';
    if (whole.size() < capacity) return static_cast<DWORD>(whole.size());
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return capacity;
}
