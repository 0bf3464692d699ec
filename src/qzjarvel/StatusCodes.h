// The errors and the warning that the driver utilities report.
#pragma once

#include <cstdint>

namespace nQZMorwen100::nQZJARVEL_1_0 {

inline constexpr std::int32_t kStatusNodeMissing = -50004;
inline constexpr std::int32_t kStatusNodeHasNoGuid = -50104;
inline constexpr std::int32_t kStatusOutOfMemory = -50352;
inline constexpr std::int32_t kStatusToNarrowFailed = -200810;
inline constexpr std::int32_t kStatusToWideFailed = -200811;
inline constexpr std::int32_t kWarningNoNodeWithGuid = 50002;

}  // namespace nQZMorwen100::nQZJARVEL_1_0
