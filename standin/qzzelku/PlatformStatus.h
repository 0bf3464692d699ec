// How the platform's stand-in reports through a plain status, which may be null.
#pragma once

#include <cstdint>
#include <string_view>

#include "standin/qzzelku/CallFaults.h"

namespace standin::platform {

inline constexpr std::int32_t kInvalidArgument = -50004;
inline constexpr std::int32_t kNotFound = -50104;
inline constexpr std::int32_t kSoftwareFault = -50150;
inline constexpr std::int32_t kOutOfMemory = -50352;
inline constexpr std::int32_t kTimedOut = -50400;

inline bool holdsError(const std::int32_t* status) noexcept {
    return status && *status < 0;
}

inline void report(std::int32_t* status, std::int32_t code) noexcept {
    if (status && !holdsError(status)) *status = code;
}

/// Whether a call may go ahead: its status holds no error, and no test makes it fail.
inline bool enter(std::string_view call, std::int32_t* status) noexcept {
    if (holdsError(status)) return false;
    const std::int32_t fault = enterCall(call, kSoftwareFault);
    if (fault != 0) report(status, fault);
    return fault >= 0;
}

}  // namespace standin::platform
