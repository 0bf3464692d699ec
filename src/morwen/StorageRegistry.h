// Where the configuration-storage runtime is installed, as the registry records it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace nQZMorwen100 {

/// One value in both its forms; empty when it is missing, too long or not a string.
struct tRegistryText {
    static constexpr std::size_t kCapacity = 260;  ///< With the terminator.

    bool empty() const noexcept { return wide.front() == L'\0'; }

    std::array<wchar_t, kCapacity> wide{};
    std::array<char, kCapacity> narrow{};
};

struct tInstallation {
    tRegistryText path, version;
    tRegistryText command;  ///< The runtime has none of its own.
};

/// A self-registered installation that is missing is the current one, and what the runtime does not say of
/// itself is that of the product which it comes with.
struct tStorageRegistration {
    /// The runtime's directory, with its closing separator; empty when none is registered.
    std::wstring directory() const { return selfRegisteredRuntime.path.wide.data(); }

    tInstallation currentRuntime, selfRegisteredRuntime;
    tInstallation currentProduct, selfRegisteredProduct;
};

tStorageRegistration readStorageRegistry() noexcept;

}  // namespace nQZMorwen100
