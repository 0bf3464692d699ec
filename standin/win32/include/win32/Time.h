// File times, calendar times and the C run time's 64-bit local time.
#pragma once

#include <ctime>

#include "Base.h"

/// Units of 100 nanoseconds since 1601-01-01.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

/// Milliseconds since the system started. A test may move it on; see standin/win32/Clock.h.
SYSTEM_API ULONGLONG GetTickCount64();

SYSTEM_API BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* calendar);

/// Applies the offset from UTC that holds now, whatever the date that it converts.
SYSTEM_API BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);

using __time64_t = long long;

/// Both serve the years 1970 to 3000 only.
SYSTEM_API int _localtime64_s(std::tm* calendar, const __time64_t* time);
SYSTEM_API __time64_t _mktime64(std::tm* calendar);
