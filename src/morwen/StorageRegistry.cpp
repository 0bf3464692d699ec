#include "morwen/StorageRegistry.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace nQZMorwen100 {
namespace {

constexpr const wchar_t* kStorageKey = LR"(Software\Halvern\Panorel)";
constexpr REGSAM kDefaultView = 0;
constexpr std::size_t kTextCapacity = 260;  ///< With the terminator.

/// Nothing for a value that is missing, too long or not a string.
std::optional<std::wstring> readText(const wchar_t* name, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStorageKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::array<wchar_t, kTextCapacity> text{};
    DWORD type = 0;
    DWORD size = sizeof text;
    const LONG result =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(key);

    // The registry does not promise a terminator.
    auto* const end = std::ranges::find(text, L'\0');
    const bool isString = type == REG_SZ || type == REG_EXPAND_SZ;
    if (result != ERROR_SUCCESS || !isString || end == text.end()) return std::nullopt;
    return std::wstring(text.begin(), end);
}

/// The first of the values that can be read, even if it is empty.
std::wstring readFirst(std::initializer_list<const wchar_t*> names, std::initializer_list<REGSAM> views) {
    for (const wchar_t* name : names) {
        for (const REGSAM view : views) {
            if (auto text = readText(name, view)) return std::move(*text);
        }
    }
    return {};
}

}  // namespace

std::wstring readStorageRegistry() {
    std::wstring own = readFirst({L"SelfRegisteredQvsPath", L"CurrentQvsPath"}, {kDefaultView});
    if (!own.empty()) return own;
    return readFirst({L"SelfRegisteredPath", L"CurrentPath"}, {kDefaultView, KEY_WOW64_32KEY});
}

}  // namespace nQZMorwen100
