// The errors that the platform layer reports.
#pragma once

#include <cstdint>

namespace nQZMorwen100::nQZVOSK000 {

inline constexpr std::int32_t kStatusMemoryFull = -52000;
inline constexpr std::int32_t kStatusInvalidParameter = -52005;
inline constexpr std::int32_t kStatusTimedOut = -52007;
inline constexpr std::int32_t kStatusCreationFailed = -52008;
inline constexpr std::int32_t kStatusNoValidThread = -52010;
inline constexpr std::int32_t kStatusWaitFailed = -52015;
inline constexpr std::int32_t kStatusThreadStillRunning = -52016;

}  // namespace nQZMorwen100::nQZVOSK000
