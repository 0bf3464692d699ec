// A point in time as the framework and the driver store it: seconds since 1904-01-01 UTC, in one signed
// 128-bit fixed-point number. Its arithmetic, and its conversion to whole counts and to the local calendar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <type_traits>

#include "qz/cpx/TimeUnits.h"

namespace qz::cpx {

struct LocalDateTime {
    std::uint32_t year;
    std::uint32_t month;  ///< From 1 to 12.
    std::uint32_t day;
    std::uint32_t hour;
    std::uint32_t minute;
    std::uint32_t second;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

inline constexpr LocalDateTime kNoDateTime{UINT32_MAX, UINT32_MAX, UINT32_MAX,
                                           UINT32_MAX, UINT32_MAX, UINT32_MAX};

/// The zero time stands for "not set". A function with a status records its first error there, unless the
/// status holds one already, and computes on regardless; a result that overflows wraps.
struct AbsTime {
    std::uint64_t fraction = 0;  ///< In units of 2^-64 s. Counts upward from `seconds`, even before 1904.
    std::int64_t seconds = 0;

    friend bool operator==(const AbsTime&, const AbsTime&) = default;

    static AbsTime add(AbsTime a, AbsTime b) noexcept;
    static void negate(AbsTime& value) noexcept;

    /// Exact but for bits below 2^-64. A number too large, an infinity or a NaN gives the limit of its sign.
    static AbsTime fromDouble(double value) noexcept;
    static AbsTime fromSeconds(AbsTime time, double offset) noexcept;
    static AbsTime fromWords(std::uint32_t fractionLow, std::uint32_t fractionHigh, std::uint32_t secondsLow,
                             std::uint32_t secondsHigh) noexcept;

    /// A division truncates toward zero.
    static void scaleByUnit(ScaleDirection direction, TimeUnit unit, AbsTime& value,
                            std::int32_t& status) noexcept;

    /// Rounds to a whole number, which must lie within the limits.
    static void roundAndCheck(Rounding mode, AbsTime maximum, AbsTime minimum, AbsTime& value,
                              std::int32_t& status) noexcept;

    static std::int64_t toEpochCount(AbsTime time, Epoch epoch, TimeUnit unit, Rounding mode,
                                     std::int32_t& status) noexcept;

    /// Rounds to nearest and keeps the low 32 bits, so it wraps in 2038.
    static std::int32_t toUnixSeconds(AbsTime time) noexcept;

    /// Rounds to nearest if `round` is set, else toward zero.
    static std::int64_t toUnixTime64(AbsTime time, bool round) noexcept;
    static AbsTime fromUnixTime64(std::int64_t unixSeconds) noexcept;

    /// Throws OutOfRange outside the years 1601 to 9999.
    static std::tm toLocalTm(AbsTime time, bool round);

    /// Throws OutOfRange unless the C run time can convert the date and it lies after the start of 1970 UTC.
    static AbsTime fromLocalTm(std::tm local);

    /// kNoDateTime for the zero time, and for one that toLocalTm refuses.
    static LocalDateTime toLocalDateTime(AbsTime time, double offsetSeconds = 0) noexcept;

    /// The zero time for a date that fromLocalTm refuses.
    static AbsTime fromLocalDateTime(const LocalDateTime& local) noexcept;
};

static_assert(std::is_trivially_copyable_v<AbsTime> && sizeof(AbsTime) == 16 &&
              offsetof(AbsTime, seconds) == 8);

inline constexpr AbsTime kMaxTime{UINT64_MAX, INT64_MAX};
inline constexpr AbsTime kMinTime{0, INT64_MIN};

/// Shifts right, or left for a negative count, by any number of bits. An arithmetic shift keeps the sign.
AbsTime shift128(AbsTime value, int count, bool arithmetic) noexcept;

}  // namespace qz::cpx
