// The members of AbsTime that depend on the time zone of the process.
#include <windows.h>

#include <bit>
#include <chrono>

#include "qz/cpx/AbsTime.h"
#include "qz/cpx/Exception.h"

namespace qz::cpx {
namespace {

// The C run time counts `tm_year` from this year, and `tm_mon` from 0.
constexpr int kTmBaseYear = 1900;
constexpr int kFirstYear = 1904;
constexpr int kLastYear = 9999;
// A negative `tm_isdst` lets `_mktime64` work out for itself whether daylight saving time applies
// to the date.
constexpr int kDaylightSavingUnknown = -1;

/// A field too large for an int turns negative, and the C run time normalises or refuses the date.
std::tm tmOf(const LocalDateTime& fields) noexcept {
    std::tm local{};
    // The subtraction is unsigned and wraps, so the year of `kNoDateTime` turns into -1901.
    local.tm_year = static_cast<int>(fields.year - kTmBaseYear);
    local.tm_mon = static_cast<int>(fields.month - 1);
    local.tm_mday = static_cast<int>(fields.day);
    local.tm_hour = static_cast<int>(fields.hour);
    local.tm_min = static_cast<int>(fields.minute);
    local.tm_sec = static_cast<int>(fields.second);
    local.tm_isdst = kDaylightSavingUnknown;
    return local;
}

LocalDateTime fieldsOf(const std::tm& local) noexcept {
    const auto field = [](int value) { return static_cast<std::uint32_t>(value); };
    return {field(local.tm_year + kTmBaseYear),
            field(local.tm_mon + 1),
            field(local.tm_mday),
            field(local.tm_hour),
            field(local.tm_min),
            field(local.tm_sec)};
}

// Supplies `tm_yday`, which SYSTEMTIME lacks. It counts from 0: 1 March 2024 gives 31 + 29 = 60.
int daysSinceNewYear(const SYSTEMTIME& date) noexcept {
    const std::chrono::year year(date.wYear);
    const std::chrono::sys_days day = year / date.wMonth / date.wDay;
    const std::chrono::sys_days newYear = year / std::chrono::January / 1;
    return static_cast<int>((day - newYear).count());
}

/// Windows reaches further than the C run time, but applies today's offset from UTC to every date.
std::tm localTmFromFileTime(AbsTime time) {
    std::int32_t status = 0;
    const std::int64_t count = AbsTime::toEpochCount(time, Epoch::kFileTime, TimeUnit::kHundredNanoseconds,
                                                     Rounding::kToNearest, status);
    // FILETIME holds its low word first, so on a little-endian machine the count has the same
    // bytes.
    const auto utc = std::bit_cast<FILETIME>(count);

    FILETIME shifted{};
    SYSTEMTIME date{};
    // The order matters, since each call reads what the one before it has filled in. A time before
    // 1601 gives a negative count, which FileTimeToSystemTime refuses. The year is tested last,
    // after the shift to local time.
    if (status < 0 || !FileTimeToLocalFileTime(&utc, &shifted) || !FileTimeToSystemTime(&shifted, &date) ||
        date.wYear > kLastYear) {
        throw exception::OutOfRange();
    }

    std::tm local = tmOf({date.wYear, date.wMonth, date.wDay, date.wHour, date.wMinute, date.wSecond});
    // Both structures count the days of the week from Sunday as 0.
    local.tm_wday = date.wDayOfWeek;
    local.tm_yday = daysSinceNewYear(date);
    return local;
}

}  // namespace

std::tm AbsTime::toLocalTm(AbsTime time, bool round) {
    const __time64_t unixSeconds = toUnixTime64(time, round);
    std::tm local{};
    // `_localtime64_s` refuses times before 1970 and after the year 3000. The fallback starts
    // again from the unrounded `time`.
    return _localtime64_s(&local, &unixSeconds) == 0 ? local : localTmFromFileTime(time);
}

AbsTime AbsTime::fromLocalTm(std::tm local) {
    // `_mktime64` normalises the structure that it is given, which is why `local` is a copy.
    const __time64_t unixSeconds = _mktime64(&local);
    // Failure is reported as -1, so this test covers it together with dates before 1970. It also
    // refuses second 0 itself.
    if (unixSeconds < 1) throw exception::OutOfRange();
    return fromUnixTime64(unixSeconds);
}

LocalDateTime AbsTime::toLocalDateTime(AbsTime time, double offsetSeconds) noexcept {
    // Tested before the offset is added, or an unset time with an offset would come out as a date
    // in 1904.
    if (time == AbsTime{}) return kNoDateTime;
    try {
        return fieldsOf(toLocalTm(fromSeconds(time, offsetSeconds), true));
    } catch (const exception::Exception&) {
        return kNoDateTime;
    }
}

AbsTime AbsTime::fromLocalDateTime(const LocalDateTime& local) noexcept {
    // This spares the conversion for early years only. `kNoDateTime` passes the test, and is
    // turned into the zero time by the refusal of `fromLocalTm`.
    if (local.year < kFirstYear) return {};
    try {
        return fromLocalTm(tmOf(local));
    } catch (const exception::Exception&) {
        return {};
    }
}

}  // namespace qz::cpx
