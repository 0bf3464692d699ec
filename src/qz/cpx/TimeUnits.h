// The codes that steer a conversion between an absolute time and a whole count, and those that it reports.
#pragma once

#include <cstdint>

namespace qz::cpx {

/// The values are the framework's.
enum class TimeUnit : std::uint32_t {
    kAttosecond = 919263159,
    kFemtosecond = 919263162,
    kPicosecond = 919263165,
    kNanosecond = 919263168,
    kHundredNanoseconds = 919263170,
    kMicrosecond = 919263171,
    kMillisecond = 919263174,
    kSecond = 919263177,
    kMinute = 919263179,
    kHour = 919263181,
    kDay = 919263183,
};

/// Each value is the year with which the epoch begins.
enum class Epoch : std::uint32_t { kYearOne = 1, kFileTime = 1601, kUnix = 1970 };

enum class Rounding : std::uint32_t {
    kToNearest = 1,  ///< A tie goes to the even number.
    kTowardZero = 2,
    kUp = 3,
    kDown = 4,
};

enum class ScaleDirection : std::uint32_t { kUnitToSeconds = 1, kSecondsToUnit = 2 };

/// A unit, epoch or rounding mode is none of those above.
inline constexpr std::int32_t kStatusBadSelector = -50003;
inline constexpr std::int32_t kStatusOutOfRange = -50175;

}  // namespace qz::cpx
