/*
 * Does the arithmetic of AbsTime by reinterpreting its two words as one 128-bit integer, so that
 * carries between fraction and seconds need no code. Conversion to a count is a chain:
 * `toEpochCount` moves the origin to the epoch, `scaleByUnit` turns seconds into units, and
 * `roundAndCheck` leaves a whole number. One status runs through the chain and keeps the first
 * error, while the computation goes on.
 */
#include "qz/cpx/AbsTime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace qz::cpx {
namespace {

/// A time as one number, in units of 2^-64 s.
__extension__ using Ticks = __int128;
// Unsigned arithmetic wraps by definition, where an overflow of the signed type would be
// undefined.
__extension__ using UnsignedTicks = unsigned __int128;
static_assert(std::endian::native == std::endian::little, "the fraction must be the low word of Ticks");

constexpr int kWidth = 128;
constexpr int kFractionBits = 64;
constexpr std::uint64_t kHalfSecond = std::uint64_t{1} << (kFractionBits - 1);
constexpr AbsTime kOneSecond{0, 1};
// The limits have no fraction because they are compared with values that are already rounded.
constexpr AbsTime kMaxCount{0, INT64_MAX};
constexpr AbsTime kMinCount{0, INT64_MIN};

/// A unit lasts `seconds / perSecond` seconds; one of the two is 1.
struct Scale {
    TimeUnit unit;
    std::int64_t perSecond;
    std::int64_t seconds;
};

constexpr Scale kScales[] = {
    {TimeUnit::kAttosecond, 1'000'000'000'000'000'000, 1},
    {TimeUnit::kFemtosecond, 1'000'000'000'000'000, 1},
    {TimeUnit::kPicosecond, 1'000'000'000'000, 1},
    {TimeUnit::kNanosecond, 1'000'000'000, 1},
    {TimeUnit::kHundredNanoseconds, 10'000'000, 1},
    {TimeUnit::kMicrosecond, 1'000'000, 1},
    {TimeUnit::kMillisecond, 1'000, 1},
    {TimeUnit::kSecond, 1, 1},
    {TimeUnit::kMinute, 1, 60},
    {TimeUnit::kHour, 1, 3'600},
    {TimeUnit::kDay, 1, 86'400},
};

struct EpochOffset {
    // The offset is added to a time counted from 1904, so it is positive for an epoch before 1904
    // and negative for a later one.
    Epoch epoch;
    std::int64_t secondsUntil1904;
};

// 66 years with 17 leap days are 24,107 days of 86,400 s.
constexpr std::int64_t kSecondsFrom1904To1970 = 2'082'844'800;

constexpr EpochOffset kEpochOffsets[] = {
    {Epoch::kYearOne, 60'052'752'000},
    {Epoch::kFileTime, 9'561'628'800},
    {Epoch::kUnix, -kSecondsFrom1904To1970},
};

Ticks ticksOf(AbsTime time) noexcept {
    return std::bit_cast<Ticks>(time);
}

void record(std::int32_t& status, std::int32_t error) noexcept {
    // Negative values are errors. A zero or positive status is overwritten, an earlier error is
    // not.
    if (status >= 0) status = error;
}

AbsTime checkedSum(AbsTime a, AbsTime b, std::int32_t& status) noexcept {
    Ticks sum = 0;
    // The builtin stores the wrapped sum even when it reports an overflow.
    if (__builtin_add_overflow(ticksOf(a), ticksOf(b), &sum)) record(status, kStatusOutOfRange);
    return std::bit_cast<AbsTime>(sum);
}

/// Whether the value rounds to the whole number above its `seconds`, which are its floor.
bool roundsUp(Rounding mode, AbsTime value) noexcept {
    if (value.fraction == 0) return false;
    switch (mode) {
    case Rounding::kToNearest:
        // A tie goes to the even neighbour. -2.5 is held as seconds -3 and half a second: -3 is
        // odd, so it rounds up to -2. -1.5 has the even floor -2 and stays there.
        return value.fraction == kHalfSecond ? value.seconds % 2 != 0 : value.fraction > kHalfSecond;
    case Rounding::kUp: return true;
    case Rounding::kDown: return false;
    case Rounding::kTowardZero:
    // The floor of a negative number lies further from zero, so truncation has to step up. An
    // unknown mode ends here too, and `roundAndCheck` records it.
    default: return value.seconds < 0;
    }
}

}  // namespace

AbsTime shift128(AbsTime value, int count, bool arithmetic) noexcept {
    const auto bits = std::bit_cast<UnsignedTicks>(value);
    // Shifting by the full width or more is undefined, hence the tests. The one here also keeps
    // `-count` from overflowing for the smallest int.
    if (count < 0) return count <= -kWidth ? AbsTime{} : std::bit_cast<AbsTime>(bits << -count);
    // A shift by 127 already leaves nothing but copies of the sign bit, so larger counts are
    // capped there.
    if (arithmetic) return std::bit_cast<AbsTime>(ticksOf(value) >> std::min(count, kWidth - 1));
    return count >= kWidth ? AbsTime{} : std::bit_cast<AbsTime>(bits >> count);
}

AbsTime AbsTime::add(AbsTime a, AbsTime b) noexcept {
    return std::bit_cast<AbsTime>(std::bit_cast<UnsignedTicks>(a) + std::bit_cast<UnsignedTicks>(b));
}

void AbsTime::negate(AbsTime& value) noexcept {
    // 1.5 s, seconds 1 and half a second, becomes seconds -2 and half a second. `kMinTime` has no
    // positive counterpart and wraps to itself.
    value = std::bit_cast<AbsTime>(-std::bit_cast<UnsignedTicks>(value));
}

AbsTime AbsTime::fromDouble(double value) noexcept {
    constexpr double kTooLarge = 0x1p63;
    // Below 2^63 s the scaled number fits the signed 128 bits, so the cast further down is
    // defined.
    if (std::isnan(value) || std::abs(value) >= kTooLarge) return std::signbit(value) ? kMinTime : kMaxTime;
    return std::bit_cast<AbsTime>(static_cast<Ticks>(std::ldexp(value, kFractionBits)));
}

AbsTime AbsTime::fromSeconds(AbsTime time, double offset) noexcept {
    return add(time, fromDouble(offset));
}

AbsTime AbsTime::fromWords(std::uint32_t fractionLow, std::uint32_t fractionHigh, std::uint32_t secondsLow,
                           std::uint32_t secondsHigh) noexcept {
    const std::uint32_t words[] = {fractionLow, fractionHigh, secondsLow, secondsHigh};
    // The words go from least to most significant, which is their order in memory on a
    // little-endian machine.
    return std::bit_cast<AbsTime>(words);
}

void AbsTime::scaleByUnit(ScaleDirection direction, TimeUnit unit, AbsTime& value,
                          std::int32_t& status) noexcept {
    const Scale* scale = std::ranges::find(kScales, unit, &Scale::unit);
    // The value is left unscaled when the unit is unknown.
    if (scale == std::end(kScales)) return record(status, kStatusBadSelector);

    const bool toUnit = direction == ScaleDirection::kSecondsToUnit;
    const std::int64_t factor = toUnit ? scale->perSecond : scale->seconds;
    const std::int64_t divisor = toUnit ? scale->seconds : scale->perSecond;

    Ticks product = 0;
    // Multiplying before dividing keeps the fraction: 90 s in minutes is 90 * 1 / 60 = 1.5. The
    // product must fit 64 bits of whole units, so a time in nanoseconds overflows beyond about 292
    // years from the origin.
    if (__builtin_mul_overflow(ticksOf(value), factor, &product)) record(status, kStatusOutOfRange);
    value = std::bit_cast<AbsTime>(product / divisor);
}

void AbsTime::roundAndCheck(Rounding mode, AbsTime maximum, AbsTime minimum, AbsTime& value,
                            std::int32_t& status) noexcept {
    // Dropping the fraction gives the floor for negative values too, because the fraction counts
    // upward.
    const AbsTime floor{0, value.seconds};
    value = roundsUp(mode, value) ? checkedSum(floor, kOneSecond, status) : floor;

    // The limits are inclusive and apply to the rounded value. They are not tested when the mode
    // is unknown.
    if (mode < Rounding::kToNearest || mode > Rounding::kDown) {
        record(status, kStatusBadSelector);
    } else if (ticksOf(value) > ticksOf(maximum) || ticksOf(value) < ticksOf(minimum)) {
        record(status, kStatusOutOfRange);
    }
}

std::int64_t AbsTime::toEpochCount(AbsTime time, Epoch epoch, TimeUnit unit, Rounding mode,
                                   std::int32_t& status) noexcept {
    const EpochOffset* offset = std::ranges::find(kEpochOffsets, epoch, &EpochOffset::epoch);
    if (offset == std::end(kEpochOffsets)) {
        record(status, kStatusBadSelector);
    } else {
        // The offset is in seconds, so it must be added before the scaling. Half past the first
        // second of 1970 becomes 1.5 s, and then 1,500 in milliseconds.
        time = checkedSum(time, {0, offset->secondsUntil1904}, status);
    }
    scaleByUnit(ScaleDirection::kSecondsToUnit, unit, time, status);
    roundAndCheck(mode, kMaxCount, kMinCount, time, status);
    return time.seconds;
}

std::int32_t AbsTime::toUnixSeconds(AbsTime time) noexcept {
    return static_cast<std::int32_t>(toUnixTime64(time, true));
}

std::int64_t AbsTime::toUnixTime64(AbsTime time, bool round) noexcept {
    // Callers get no sign of an overflow, only the wrapped count.
    std::int32_t ignored = 0;
    const Rounding mode = round ? Rounding::kToNearest : Rounding::kTowardZero;
    return toEpochCount(time, Epoch::kUnix, TimeUnit::kSecond, mode, ignored);
}

AbsTime AbsTime::fromUnixTime64(std::int64_t unixSeconds) noexcept {
    return add({0, unixSeconds}, {0, kSecondsFrom1904To1970});
}

}  // namespace qz::cpx
