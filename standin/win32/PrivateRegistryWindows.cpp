// Programs run side by side in one Wine prefix, so each maps HKEY_LOCAL_MACHINE to a volatile key of its own.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "standin/win32/PrivateRegistry.h"

namespace standin {
namespace {

std::wstring rootPath() {
    return L"Software\\Morwen-" + std::to_wstring(GetCurrentProcessId());
}

bool isWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

/// Creates the key, and lends it to `use`.
template <class Use>
bool withNewKey(HKEY parent, const wchar_t* path, const Use& use) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool succeeded = use(key);
    RegCloseKey(key);
    return succeeded;
}

}  // namespace

void openPrivateRegistry() {
    if (!isWine()) throw std::runtime_error("refusing to write to the registry of a real Windows system");

    // A process that had this identifier before may have crashed and left its key.
    RegDeleteTreeW(HKEY_CURRENT_USER, rootPath().c_str());
    const bool opened = withNewKey(HKEY_CURRENT_USER, rootPath().c_str(), [](HKEY root) {
        // Wine keeps the two views apart wherever it finds this key.
        return withNewKey(root, L"Software\\Wow6432Node", [](HKEY) { return true; }) &&
               RegOverridePredefKey(HKEY_LOCAL_MACHINE, root) == ERROR_SUCCESS;
    });
    if (!opened) throw std::runtime_error("cannot make a private registry");
}

void closePrivateRegistry() noexcept {
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, rootPath().c_str());
}

}  // namespace standin
