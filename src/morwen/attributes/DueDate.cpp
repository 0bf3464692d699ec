/*
 * Moves a timestamp on by calendar months in local time. The time is split into calendar fields,
 * year and month are advanced, the day is cut to fit the new month, and the C run time turns the
 * fields back into a time. A failure goes into the caller's status and yields the zero time.
 */
#include "morwen/attributes/DueDate.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "morwen/driver/StatusCodes.h"

namespace nQZMorwen100 {

using qz::cpx::AbsTime;

namespace {

constexpr RaiseSite kNoDate{"tCalibrationAttributes", 62, "Talmoc"};
constexpr RaiseSite kNoInterval{"tCalibrationAttributes", 63, "Talmoc"};
constexpr RaiseSite kDateNotInCalendar{"tCalibrationAttributes", 70, "Talmoc"};
constexpr RaiseSite kDueDateOutOfRange{"tCalibrationAttributes", 113, "Talmoc"};

constexpr int kTmFirstYear = 1900;
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 5000;
constexpr int kMonthsPerYear = 12;
constexpr int kDaylightSavingUnknown = -1;

// The calendar library counts months from 1 and years from 0, while tm counts from 0 and from
// 1900. With tm_year 124 and tm_mon 1 this asks for the end of February 2024, and gives 29.
int lastDayOf(const std::tm& date) noexcept {
    using namespace std::chrono;
    const auto end = year(date.tm_year + kTmFirstYear) / (date.tm_mon + 1) / last;
    return static_cast<int>(static_cast<unsigned>(end.day()));
}

}  // namespace

AbsTime addMonths(AbsTime time, std::uint32_t months, tStatus2& status) noexcept {
    const auto fail = [&](std::int32_t code, RaiseSite site) {
        setStatus(status, code, site);
        return AbsTime{};
    };
    if (time == AbsTime{}) return fail(nStatus::kInternalError, kNoDate);
    if (months == 0) return fail(nStatus::kInternalError, kNoInterval);
    if (status.isFatal()) return {};

    const __time64_t start = AbsTime::toUnixTime64(time, true);
    std::tm date{};
    if (_localtime64_s(&date, &start) != 0) return fail(nStatus::kDateOutOfRange, kDateNotInCalendar);

    // The sum is 64 bits wide, so even the largest month count can't overflow. November (10) plus
    // 3 is 13, which gives February (1) of the next year.
    const std::int64_t month = std::int64_t{date.tm_mon} + months;
    const std::int64_t year = kTmFirstYear + std::int64_t{date.tm_year} + month / kMonthsPerYear;
    if (year < kFirstYear || year > kLastYear) return fail(nStatus::kDateOutOfRange, kDueDateOutOfRange);
    date.tm_year = static_cast<int>(year - kTmFirstYear);
    date.tm_mon = static_cast<int>(month % kMonthsPerYear);
    // Year and month must already be set, because lastDayOf reads them. 31 January plus one month
    // would otherwise be normalised by _mktime64 into early March.
    date.tm_mday = std::min(date.tm_mday, lastDayOf(date));
    // The due date keeps the local time of day, whether or not summer time has begun or ended since.
    date.tm_isdst = kDaylightSavingUnknown;

    // The C run time's calendar may end sooner than ours.
    const __time64_t due = _mktime64(&date);
    // _mktime64 answers -1 on failure. Years before 1980 were refused above, so no valid result is
    // negative.
    return due < 0 ? fail(nStatus::kDateOutOfRange, kDueDateOutOfRange) : AbsTime::fromUnixTime64(due);
}

}  // namespace nQZMorwen100
