// The module's life as a package of the platform: the phases that it goes through as the loader attaches and
// detaches it, each recorded in the platform's event log.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qzzelku/EventLog.h"

namespace nQZMorwen100 {

/// The package's entry. This module has nothing to do in any phase.
std::int32_t ssMain(std::uint32_t phase) noexcept;

/// Takes no lock: the loader sends one notification at a time.
class Package {
public:
    constexpr explicit Package(tPackageEntry entry) noexcept : entry_(entry) {}

    /// Takes one of DllMain's reasons, and returns false to refuse an attachment.
    bool onLoaderEvent(HMODULE module, DWORD reason) noexcept;

private:
    std::int32_t attach() noexcept;
    void detach() noexcept;
    std::int32_t enter(std::uint32_t phase, bool& done) noexcept;
    void leave(std::uint32_t phase) noexcept;
    void log(std::uint32_t phase) const noexcept;

    tPackageEntry entry_;
    bool loaded_ = false;
    bool started_ = false;
};

}  // namespace nQZMorwen100
