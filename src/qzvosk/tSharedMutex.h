// A lock that many threads may hold at once to read, or one to write, for use with std::scoped_lock and
// std::shared_lock. Unlike tFastMutex it is not re-entrant, and it cannot fail.
#pragma once

#include <windows.h>

namespace nQZMorwen100::nQZVOSK000 {

class tSharedMutex {
public:
    tSharedMutex() noexcept { InitializeSRWLock(&lock_); }
    tSharedMutex(const tSharedMutex&) = delete;
    tSharedMutex& operator=(const tSharedMutex&) = delete;
    ~tSharedMutex() = default;

    void lock() noexcept { AcquireSRWLockExclusive(&lock_); }
    void unlock() noexcept { ReleaseSRWLockExclusive(&lock_); }
    void lock_shared() noexcept { AcquireSRWLockShared(&lock_); }
    void unlock_shared() noexcept { ReleaseSRWLockShared(&lock_); }

private:
    SRWLOCK lock_{};
};

}  // namespace nQZMorwen100::nQZVOSK000
