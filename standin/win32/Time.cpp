#include <windows.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "standin/qzzelku/CallFaults.h"
#include "standin/win32/Clock.h"
#include "standin/win32/LastError.h"

using namespace standin::win32;
using namespace std::chrono;

namespace {

using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr sys_days kFileTimeEpoch = 1601y / January / 1;
constexpr __time64_t kLastRunTimeSecond =
    seconds(sys_days(3001y / January / 1).time_since_epoch()).count() - 1;

/// Guards the C library's time zone. So does a lock inside that library, which the thread sanitizer cannot
/// see.
std::mutex zoneMutex;

/// How far a test has moved the tick count on.
std::atomic<std::uint64_t> clockMovedBy{0};

bool isServed(__time64_t time) {
    return time >= 0 && time <= kLastRunTimeSecond;
}

Ticks offsetFromUtc() {
    const std::scoped_lock lock(zoneMutex);
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm calendar{};
    localtime_r(&now, &calendar);
    return seconds(calendar.tm_gmtoff);
}

/// Wraps around at either end, as Windows does.
FILETIME shifted(const FILETIME& time, Ticks offset) {
    return std::bit_cast<FILETIME>(std::bit_cast<std::uint64_t>(time) +
                                   static_cast<std::uint64_t>(offset.count()));
}

}  // namespace

ULONGLONG GetTickCount64() {
    standin::noteCall(__func__);
    const auto sinceStart = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    return static_cast<ULONGLONG>(sinceStart.count()) + clockMovedBy;
}

void standin::win32::moveClockOn(DWORD milliseconds) noexcept {
    clockMovedBy += milliseconds;
}

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* calendar) {
    const Ticks ticks(std::bit_cast<std::int64_t>(*time));
    if (ticks < Ticks::zero()) return fail<BOOL>(ERROR_INVALID_PARAMETER);
    const days wholeDays = floor<days>(ticks);
    const year_month_day date(kFileTimeEpoch + wholeDays);
    const hh_mm_ss clock(floor<milliseconds>(ticks - wholeDays));
    *calendar = {
        .wYear = static_cast<WORD>(int{date.year()}),
        .wMonth = static_cast<WORD>(unsigned{date.month()}),
        .wDayOfWeek = static_cast<WORD>(weekday(date).c_encoding()),
        .wDay = static_cast<WORD>(unsigned{date.day()}),
        .wHour = static_cast<WORD>(clock.hours().count()),
        .wMinute = static_cast<WORD>(clock.minutes().count()),
        .wSecond = static_cast<WORD>(clock.seconds().count()),
        .wMilliseconds = static_cast<WORD>(clock.subseconds().count()),
    };
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    *local = shifted(*utc, offsetFromUtc());
    return TRUE;
}

int _localtime64_s(std::tm* calendar, const __time64_t* time) {
    if (!calendar || !time || !isServed(*time)) return EINVAL;
    const std::scoped_lock lock(zoneMutex);
    tzset();
    const std::time_t moment = *time;
    return localtime_r(&moment, calendar) ? 0 : EINVAL;
}

__time64_t _mktime64(std::tm* calendar) {
    const std::scoped_lock lock(zoneMutex);
    const __time64_t time = std::mktime(calendar);
    return isServed(time) ? time : -1;
}
