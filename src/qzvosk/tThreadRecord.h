// Starting and joining a named thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZVOSK000 {

using tThreadEntry = void (*)(void* argument) noexcept;

/// What startThread fills in, for the thread's owner. The thread itself does not read it.
struct tThreadRecord {
    std::uint32_t threadId = 0;
    void* argument = nullptr;
    tThreadEntry entry = nullptr;
    HANDLE handle = nullptr;
    bool running = false;  ///< Started, and not yet joined.
    bool valid = false;    ///< The handle is open.
};

/// Runs `entry(argument)` on a new thread of normal priority, which debuggers show as `name`. The record says
/// whether there is a thread to join: one whose priority could not be set is an error, but runs. The thread
/// holds a reference on the module whose code it runs, and gives it back as it ends, so that the module stays
/// loaded until no such thread is left in it.
void startThread(tThreadEntry entry, void* argument, tThreadRecord& thread, const char* name,
                 tStatusRecord& status) noexcept;

void setThreadPriority(const tThreadRecord& thread, int priority, tStatusRecord& status) noexcept;

/// Waits for the thread to end, however long that takes, and closes its handle. Does nothing without one.
void joinThread(tThreadRecord& thread) noexcept;

/// Lets the thread run on with nobody to join it. Its module reference keeps its code there until it ends.
void detachThread(tThreadRecord& thread) noexcept;

/// Whether the calling thread is one that startThread started. Such a thread cannot wait for itself, so what
/// it asks to be torn down has to be left to another.
bool onOwnThread() noexcept;

}  // namespace nQZMorwen100::nQZVOSK000
