// A re-entrant lock on a critical section. Hold it with std::scoped_lock or std::unique_lock.
#pragma once

#include <windows.h>

#include <cstdint>

#include "bramble/CqzSyncObject.h"
#include "bramble/CriticalSection.h"

namespace Bramble {

class CqzCS final : public CqzSyncObject {
public:
    /// Throws std::bad_alloc.
    CqzCS() : section_(newCriticalSection()) {}

    /// Waits as long as it takes, whatever the time-out, and so never fails.
    bool lock(std::uint32_t /*timeoutMs*/) noexcept override {
        enterCriticalSection(*section_);
        return true;
    }

    void lock() noexcept { lock(INFINITE); }
    void unlock() noexcept override { leaveCriticalSection(*section_); }

private:
    CriticalSectionPtr section_;
};

}  // namespace Bramble
