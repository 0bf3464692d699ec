// What a test can do to the tick count that the module reads, so that it need not wait for time to pass.
#pragma once

#include <windows.h>

#define CLOCK_API __attribute__((visibility("default")))

namespace standin::win32 {

/// From now on, GetTickCount64 answers that much more. It never goes back.
CLOCK_API void moveClockOn(DWORD milliseconds) noexcept;

}  // namespace standin::win32

#undef CLOCK_API
