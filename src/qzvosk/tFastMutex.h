// A re-entrant lock over a critical section, for use with std::scoped_lock.
#pragma once

#include <windows.h>

#include "qztrqu/tStatus2.h"
#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZVOSK000 {

class tFastMutex {
public:
    /// Throws qzerr::Exception on failure.
    tFastMutex();

    /// If the status holds an error afterwards, the mutex may only be destroyed.
    explicit tFastMutex(tStatusRecord& status) noexcept;
    explicit tFastMutex(nQZTRQ100::tStatus2& status) noexcept;

    tFastMutex(const tFastMutex&) = delete;
    tFastMutex& operator=(const tFastMutex&) = delete;
    ~tFastMutex();

    void lock() noexcept { EnterCriticalSection(&section_); }
    void unlock() noexcept { LeaveCriticalSection(&section_); }

private:
    void initialize(tStatusRecord& status) noexcept;

    CRITICAL_SECTION section_{};
    bool initialized_ = false;
};

}  // namespace nQZMorwen100::nQZVOSK000
