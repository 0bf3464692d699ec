// Starting and joining a named thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZVOSK000 {

using tThreadEntry = void (*)(void* argument) noexcept;

/// The thread reads its record, which must therefore stay in place until joinThread has returned.
struct tThreadRecord {
    std::uint32_t threadId = 0;
    void* argument = nullptr;
    tThreadEntry entry = nullptr;
    HANDLE handle = nullptr;
    bool running = false;  ///< Started, and not yet joined.
    bool valid = false;    ///< The handle is open.
};

/// Runs `entry(argument)` on a new thread of normal priority, which debuggers show as `name`. The record says
/// whether there is a thread to join: one whose priority could not be set is an error, but runs.
void startThread(tThreadEntry entry, void* argument, tThreadRecord& thread, const char* name,
                 tStatusRecord& status) noexcept;

void setThreadPriority(const tThreadRecord& thread, int priority, tStatusRecord& status) noexcept;

/// Waits for the thread to end, however long that takes, and closes its handle. Does nothing without one.
void joinThread(tThreadRecord& thread) noexcept;

}  // namespace nQZMorwen100::nQZVOSK000
