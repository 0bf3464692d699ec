// A calibration due date in a time zone with summer time. CTest gives this program the zone from its start,
// as the C run time of Windows takes no other zone later on.
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using namespace std::chrono;

/// Twelve hours ahead of UTC, and thirteen from March to November: the one rule of summer time that the C
/// run time of Windows knows.
constexpr const char* kZone = "NZS-12NZD";

constexpr std::uint32_t kDate = 0x1015000;
constexpr std::uint32_t kDueDate = 0x1017000;

class SummerTime : public AttributesTest {
protected:
    void SetUp() override {
        ASSERT_STREQ(std::getenv("TZ"), kZone) << "CTest runs this program in that zone";
    }
};

tSSTimeAbsolute utc(year_month_day day, hours time) {
    return {.seconds = seconds(sys_days(day) - sys_days(1904y / 1 / 1) + time).count()};
}

TEST_F(SummerTime, AMissingDueDateKeepsTheLocalTimeOfDay) {
    // The rig's dates are at noon UTC: here that is midnight in winter, and one o'clock in summer.
    startLab();
    const struct {
        const char* date;
        tSSTimeAbsolute due;
    } cases[] = {
        {"2024-01-15", utc(2024y / 7 / 15, 11h)},
        {"2024-07-15", utc(2025y / 1 / 15, 13h)},
    };
    for (const auto& [date, due] : cases) {
        editDevice("Dev2", R"({"externalCalibration": {"date": ")" + std::string(date) +
                               R"(", "intervalMonths": 6}})");
        EXPECT_TRUE(holds(ask("Dev2", {kDueDate}), {{kDueDate, due}})) << date;
    }
}

TEST_F(SummerTime, ADueDateFromMidnightInSummerIsOnTheSameDayInWinter) {
    // Keeping the summer-time flag would give eleven o'clock at night on the day before.
    startLab();
    editDevice("Dev2", R"({"externalCalibration": {"intervalMonths": 6}})");
    const tSSTimeAbsolute midnight = utc(2024y / 7 / 15, 11h);
    ASSERT_THAT(expert().write(id("Dev2"), {{kDate, midnight}}), Answers(S_OK));
    EXPECT_TRUE(holds(ask("Dev2", {kDueDate}), {{kDate, midnight}, {kDueDate, utc(2025y / 1 / 15, 12h)}}));
}

}  // namespace
}  // namespace host
