// How the calls of the Win32 layer fail.
#pragma once

#include <windows.h>

#include <string_view>

#include "standin/qzzelku/CallFaults.h"

namespace standin::win32 {

/// Leaves `error` for GetLastError, and returns what stands for failure in most calls: zero or null.
template <class Result>
Result fail(LONG error) noexcept {
    SetLastError(static_cast<DWORD>(error));
    return Result{};
}

/// The error that a test makes this call fail with, or ERROR_SUCCESS.
inline LONG injectedError(std::string_view call) noexcept {
    return enterCall(call, ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace standin::win32
