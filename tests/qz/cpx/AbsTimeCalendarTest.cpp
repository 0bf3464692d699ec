#include <windows.h>

#include <bit>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <gtest/gtest.h>

#include "qz/cpx/AbsTime.h"
#include "qz/cpx/Exception.h"

namespace qz::cpx {
namespace {

constexpr LocalDateTime kUnset{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

/// Puts the C run time five hours behind UTC in winter, and four in summer.
class AbsTimeCalendar : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static char zone[] = "TZ=EST5EDT";
        ASSERT_EQ(putenv(zone), 0);
        tzset();
    }

    /// The time whose local date Windows gives as the UTC date of `unixSeconds`. Its offset is today's, and
    /// need not be that of the C run time.
    static AbsTime atWindowsLocal(std::int64_t unixSeconds) {
        constexpr std::int64_t kAnyFileTime = 116444736000000000;
        const auto utc = std::bit_cast<FILETIME>(kAnyFileTime);
        FILETIME local{};
        EXPECT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        const std::int64_t offset = (std::bit_cast<std::int64_t>(local) - kAnyFileTime) / 10'000'000;
        return AbsTime::fromUnixTime64(unixSeconds - offset);
    }
};

TEST_F(AbsTimeCalendar, ConvertsBothWaysInWinterAndInSummer) {
    const std::pair<LocalDateTime, std::int64_t> cases[] = {
        {{2024, 1, 31, 22, 4, 5}, 1706756645},
        {{2024, 7, 1, 12, 0, 0}, 1719849600},
        {{2100, 1, 1, 0, 0, 0}, 4102462800},
    };
    for (const auto& [local, unixSeconds] : cases) {
        EXPECT_EQ(AbsTime::fromLocalDateTime(local), AbsTime::fromUnixTime64(unixSeconds));
        EXPECT_EQ(AbsTime::toLocalDateTime(AbsTime::fromUnixTime64(unixSeconds)), local);
    }
}

TEST_F(AbsTimeCalendar, AddsTheOffsetAndRoundsToNearest) {
    const AbsTime noon = AbsTime::fromUnixTime64(1719849600);
    EXPECT_EQ(AbsTime::toLocalDateTime(noon, 60.75), (LocalDateTime{2024, 7, 1, 12, 1, 1}));
    EXPECT_EQ(AbsTime::toLocalTm(AbsTime::fromSeconds(noon, 0.75), false).tm_sec, 0);
}

TEST_F(AbsTimeCalendar, ReachesBeyondTheRangeOfTheCRunTime) {
    const struct {
        std::int64_t unixSeconds;
        LocalDateTime local;
        int weekDay;
        int yearDay;
    } cases[] = {
        {-2203891200, {1900, 3, 1, 0, 0, 0}, 4, 59},
        {-616887904, {1950, 6, 15, 2, 14, 56}, 4, 165},
        {-562896000, {1952, 3, 1, 0, 0, 0}, 6, 60},
        {253402300799, {9999, 12, 31, 23, 59, 59}, 5, 364},
    };
    for (const auto& [unixSeconds, local, weekDay, yearDay] : cases) {
        SCOPED_TRACE(local.year);
        const AbsTime time = atWindowsLocal(unixSeconds);
        EXPECT_EQ(AbsTime::toLocalDateTime(time), local);

        const std::tm calendar = AbsTime::toLocalTm(time, true);
        EXPECT_EQ(calendar.tm_wday, weekDay);
        EXPECT_EQ(calendar.tm_yday, yearDay);
        EXPECT_EQ(calendar.tm_isdst, -1);
    }
}

TEST_F(AbsTimeCalendar, ATimeWithNoDateGivesUnsetFields) {
    EXPECT_EQ(AbsTime::toLocalDateTime({}, 3600), kUnset);

    const AbsTime year10000 = atWindowsLocal(253402300800);
    const AbsTime year1600 = AbsTime::fromUnixTime64(-11660000000);
    const AbsTime wrapsToTheFileTimeOf1904{0, std::int64_t{1} << 57};
    for (const AbsTime time : {year10000, year1600, wrapsToTheFileTimeOf1904, kMaxTime, kMinTime}) {
        EXPECT_THROW(AbsTime::toLocalTm(time, true), exception::OutOfRange) << time.seconds;
        EXPECT_EQ(AbsTime::toLocalDateTime(time), kUnset) << time.seconds;
    }
}

TEST_F(AbsTimeCalendar, ADateWithNoTimeGivesTheZeroTime) {
    const LocalDateTime startOf1970Utc{1969, 12, 31, 19, 0, 0};
    for (const LocalDateTime& local :
         {{1903, 1000, 1, 0, 0, 0}, {1950, 6, 15, 0, 0, 0}, startOf1970Utc, kUnset}) {
        EXPECT_EQ(AbsTime::fromLocalDateTime(local), AbsTime{}) << local.year;
    }
}

}  // namespace
}  // namespace qz::cpx
