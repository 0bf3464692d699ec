/*
 * Reads up to four installations from one key under HKEY_LOCAL_MACHINE: the current and the
 * self-registered one, for the runtime and for the product. A text counts as read only if both its
 * wide and its narrow form can be had. Missing installations are first replaced as a whole, and
 * then the empty path and version of each runtime are filled from its product.
 */
#include "morwen/StorageRegistry.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace nQZMorwen100 {
namespace {

constexpr const wchar_t* kStorageKey = LR"(Software\Halvern\Panorel)";

constexpr std::array<REGSAM, 1> kDefaultView{0};
constexpr std::array<REGSAM, 2> kBothViews{0, KEY_WOW64_32KEY};

/// The values that describe one installation, and the views in which they are sought.
struct tValueNames {
    std::span<const REGSAM> views;
    std::string_view path, version, command = {};
};

constexpr tValueNames kCurrentRuntime{kDefaultView, "CurrentQvsPath", "CurrentQvsVersion"};
constexpr tValueNames kSelfRegisteredRuntime{kDefaultView, "SelfRegisteredQvsPath",
                                             "SelfRegisteredQvsVersion"};
constexpr tValueNames kCurrentProduct{kBothViews, "CurrentPath", "CurrentVersion", "Command"};
constexpr tValueNames kSelfRegisteredProduct{kBothViews, "SelfRegisteredPath", "SelfRegisteredVersion",
                                             "SelfRegisteredCommand"};

template <class Char>
using tBuffer = std::array<Char, tRegistryText::kCapacity>;

template <class Char>
bool queryText(auto* query, HKEY key, std::string_view name, tBuffer<Char>& text) noexcept {
    // The zeroed buffer supplies the terminator, so a name must stay shorter than kCapacity.
    tBuffer<Char> valueName{};
    std::ranges::copy(name, valueName.begin());
    DWORD type = 0;
    // The size is in bytes: 520 for the wide buffer, 260 for the narrow one. A longer value fails
    // the query, and one of exactly 260 characters without a terminator fails the check below.
    DWORD size = sizeof text;
    const LONG result =
        query(key, valueName.data(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);

    // The registry does not promise a terminator.
    const bool isTerminated = std::ranges::find(text, Char{}) != text.end();
    return result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && isTerminated;
}

std::optional<tRegistryText> readText(std::string_view name, std::span<const REGSAM> views) noexcept {
    for (const REGSAM view : views) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kStorageKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
            continue;
        // Fresh for each view, so a half-read text from one view cannot mix with the next.
        tRegistryText text;
        const bool read = queryText(RegQueryValueExW, key, name, text.wide) &&
                          queryText(RegQueryValueExA, key, name, text.narrow);
        RegCloseKey(key);
        if (read) return text;
    }
    return std::nullopt;
}

/// An installation whose path can be read counts as registered, even if that is empty.
tInstallation readInstallation(const tValueNames& names, const tInstallation& otherwise = {}) noexcept {
    const auto path = readText(names.path, names.views);
    if (!path) return otherwise;
    const auto detail = [&](std::string_view name) {
        return name.empty() ? tRegistryText() : readText(name, names.views).value_or(tRegistryText());
    };
    return {*path, detail(names.version), detail(names.command)};
}

void fillIn(tInstallation& runtime, const tInstallation& product) noexcept {
    if (runtime.path.empty()) runtime.path = product.path;
    if (runtime.version.empty()) runtime.version = product.version;
}

}  // namespace

tStorageRegistration readStorageRegistry() noexcept {
    tStorageRegistration found;
    found.currentRuntime = readInstallation(kCurrentRuntime);
    found.selfRegisteredRuntime = readInstallation(kSelfRegisteredRuntime, found.currentRuntime);
    found.currentProduct = readInstallation(kCurrentProduct);
    found.selfRegisteredProduct = readInstallation(kSelfRegisteredProduct, found.currentProduct);
    // Filling in has to wait until the fallbacks are settled. With no runtime registered, the
    // self-registered one is still empty here and takes its own product's path; filled earlier, it
    // would have inherited the current product's.
    fillIn(found.currentRuntime, found.currentProduct);
    fillIn(found.selfRegisteredRuntime, found.selfRegisteredProduct);
    return found;
}

}  // namespace nQZMorwen100
