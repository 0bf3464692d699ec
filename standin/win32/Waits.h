// What a test can learn of a wait, and do to it, from the action of a CallHook on "WaitForSingleObject". The
// action runs on the thread that is entering the wait, before it waits.
#pragma once

#include <windows.h>

#define WAITS_API __attribute__((visibility("default")))

namespace standin::win32 {

/// The time-out, in milliseconds, that this thread asks of the wait that it is entering.
WAITS_API DWORD requestedWait() noexcept;

/// Makes the wait that this thread is entering fail, as one on a handle that has gone would.
WAITS_API void failThisWait() noexcept;

}  // namespace standin::win32

#undef WAITS_API
