// A device's calibration: what it supports, its dates, and its password.
#include <chrono>

#include "standin/qzzelku/LogCapture.h"
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using namespace std::chrono;
using Calibration = AttributesTest;

// Checks the calibration properties of devices in a simulated lab, from reading and deriving them
// to writing them back. The reading tests compare whole bags after the rig has been edited or a
// device unplugged. The writing tests use the rig's journal, which lists the driver calls in order
// and is emptied each time it is taken, so an empty journal proves that nothing was written since
// the last look.
constexpr std::uint32_t kDate = 0x1015000;
constexpr std::uint32_t kInterval = 0x1069000;
constexpr std::uint32_t kDueDate = 0x1017000;
constexpr std::uint32_t kPassword = 0x106D000;
constexpr std::uint32_t kNewPassword = 0x106E000;
constexpr tSSTimeAbsolute kNever;

// Dates are counted in seconds from the start of 1904 and placed at noon. For 2025-01-01 that is
// 44196 days of 86400 seconds plus 43200, or 3818577600, the number that the journal shows below.
tSSTimeAbsolute noon(year_month_day day) {
    return {.seconds = seconds(sys_days(day) - sys_days(1904y / 1 / 1) + 12h).count()};
}

TEST_F(Calibration, ADevicePublishesItsLastCalibrations) {
    startLab();
    EXPECT_TRUE(holds(read("Dev1"), {{0x1010000, true},
                                     {0x1014000, true},
                                     {0x1020000, true},
                                     {0x106B000, true},
                                     {0x1011000, noon(2025y / 2 / 10)},
                                     {0x1012000, 35.5},
                                     {kDate, noon(2024y / 6 / 15)},
                                     {0x1016000, 23.25},
                                     {0x102D000, L"Bench 2"},
                                     {kInterval, 24},
                                     {kDueDate, noon(2026y / 6 / 15)},
                                     {0x10A0000, L"Certificate 2024-0117"}}));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev1")));
}

TEST_F(Calibration, TheProductAndSimulationDecideWhatIsOffered) {
    startLab(R"({"objects": {"Dev1": {"simulated": true}}})");
    // The expected lists follow this order, because dynamicAmong removes tags without rearranging
    // the rest.
    const Tags all{0x1011000, 0x1012000, kDate, 0x1016000, 0x102D000, kInterval, kDueDate, 0x10A0000};
    EXPECT_EQ(dynamicAmong("Dev2", all), all);
    EXPECT_THAT(dynamicAmong("PxiDev", all), ElementsAre(0x1011000, 0x1012000));
    EXPECT_THAT(dynamicAmong("UsbDev", all), IsEmpty());
    // A simulated device still offers its dates, but not the temperatures or 0x102D000. The dates
    // then read as kNever.
    EXPECT_THAT(dynamicAmong("Dev1", all), ElementsAre(0x1011000, kDate, kInterval, kDueDate, 0x10A0000));

    EXPECT_TRUE(holds(read("PxiDev"), {{0x1010000, true}, {0x1014000, false}, {0x1020000, true}}));
    EXPECT_TRUE(holds(read("UsbDev"), {{0x1010000, false}, {0x1014000, false}, {0x1020000, false}}));
    EXPECT_TRUE(
        holds(read("Dev1"), {{0x106B000, false}, {0x1011000, kNever}, {kDate, kNever}, {0x10A0000, L""}}));
}

TEST_F(Calibration, ADeviceThatHasGoneShowsNoOldValues) {
    startLab();
    // This first read gives the item real values. Without it there would be nothing old that could
    // wrongly survive the unplugging.
    read("Dev1");
    rig::unplug("Dev1");
    const Bag bag = read("Dev1");
    EXPECT_TRUE(holds(
        bag, {{0x1011000, kNever}, {kDate, kNever}, {kInterval, -1}, {kDueDate, kNever}, {0x10A0000, L""}}));
    // These three disappear altogether, whereas the dates and the interval stay with a value that
    // means none.
    EXPECT_TRUE(lacks(bag, {0x1012000, 0x1016000, 0x102D000}));
}

TEST_F(Calibration, AMissingDueDateFollowsFromTheInterval) {
    startLab();
    // Sets a date and an interval on Dev2, then requests the due date alone. The checks on
    // kInterval and kDate show that these are refreshed along with it.
    const auto calibrated = [&](const std::string& date, std::uint32_t months) {
        editDevice("Dev2", R"({"externalCalibration": {"date": ")" + date + R"(", "intervalMonths": )" +
                               std::to_string(months) + "}}");
        return ask("Dev2", {kDueDate});
    };
    // A day that the target month lacks becomes that month's last day: January 31 plus 1 month
    // gives February 29 in 2024, and December 31 plus 14 months gives February 28 in 2025.
    EXPECT_TRUE(holds(calibrated("2024-01-31", 1), {{kDueDate, noon(2024y / 2 / 29)}, {kInterval, 1}}));
    EXPECT_TRUE(holds(calibrated("2023-12-31", 14), {{kDueDate, noon(2025y / 2 / 28)}}));
    // The due date lies beyond the 4294967296 seconds from 1904 that 32 bits can count, so the sum
    // must be done in a wider type.
    EXPECT_TRUE(holds(calibrated("2040-01-15", 12), {{kDueDate, noon(2041y / 1 / 15)}}));
    // 2100 is divisible by 100 but not by 400, so its February has 28 days.
    EXPECT_TRUE(holds(calibrated("2099-01-31", 13), {{kDueDate, noon(2100y / 2 / 28)}}));

    // An unusable interval also takes the date with it, and an unusable date takes a good interval
    // of 12. The values from the calls before must not remain.
    const Properties nothing{{kDate, kNever}, {kInterval, -1}, {kDueDate, kNever}};
    EXPECT_TRUE(holds(calibrated("2024-01-31", 0), nothing));
    EXPECT_TRUE(holds(calibrated("2024-01-31", 0xFFFFFFFF), nothing));
    EXPECT_TRUE(holds(calibrated("1975-01-15", 12), nothing));
}

TEST_F(Calibration, AStoredDueDateWinsOverTheInterval) {
    startLab();
    editDevice("Dev2", R"({"externalCalibration": {"intervalMonths": 24, "due": "2025-03-01"}})");
    // The interval alone would give 2026-01-31, so the stored date is clearly the one used.
    EXPECT_TRUE(holds(ask("Dev2", {kDueDate}),
                      {{kDate, noon(2024y / 1 / 31)}, {kInterval, 24}, {kDueDate, noon(2025y / 3 / 1)}}));
}

TEST_F(Calibration, TheDatesAreWrittenBeforeThePasswordChanges) {
    startLab();
    const Properties dates{{kDate, noon(2025y / 1 / 1)}, {kDueDate, noon(2027y / 1 / 1)}};
    const Bag request = Bag::request(dates).set(kPassword, L"lark").set(kNewPassword, L"wren");
    EXPECT_THAT(expert().validate(id("Dev1"), request).orThrow(),
                ElementsAre(kDate, kDueDate, kPassword, kNewPassword));
    // Validation names the four tags as changes but writes nothing.
    EXPECT_THAT(rig::takeJournal(), IsEmpty());

    EXPECT_THAT(expert().apply(id("Dev1"), request), Answers(S_OK));
    // The dates go first, while "lark" is still the password that the device expects.
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 set1865 3818577600", "Dev1 set3056 3881649600",
                                                "Dev1 QVAPIChangeExtCalPassword"));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev1")));
    const Bag bag = read("Dev1");
    EXPECT_TRUE(holds(bag, dates));
    EXPECT_TRUE(lacks(bag, {kPassword, kNewPassword}));
    EXPECT_THAT(expert().validate(id("Dev1"), {{kPassword, L"wren"}}), Answers(S_OK));
}

TEST_F(Calibration, AWrongOrMissingPasswordIsRefusedWithoutBeingRepeated) {
    startLab();
    const standin::LogCapture log;
    const Bag request{{kDate, noon(2025y / 1 / 1)}};
    EXPECT_THAT(expert().write(id("Dev1"), request), Answers(QVSYS_E_PASSWORD_INVALID));
    // The same request is copied with a password added, so the password is the one difference
    // between the two attempts.
    const Reply reply = expert().write(id("Dev1"), Bag::request(request.values()).set(kPassword, L"guess"));
    EXPECT_THAT(reply, Answers(QVSYS_E_PASSWORD_INVALID));
    EXPECT_THAT(reply.text, HasSubstr(L"The password is wrong."));
    EXPECT_THAT(reply.text, testing::Not(HasSubstr(L"guess")));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
    EXPECT_THAT(log.lines(), testing::Each(testing::Not(HasSubstr("guess"))));

    EXPECT_THAT(expert().write(id("Dev2"), request), Answers(S_OK)) << "its password is the empty one";
}

TEST_F(Calibration, ANewPasswordAloneIsNoChangeAndAFailedWriteStopsTheRest) {
    startLab();
    EXPECT_THAT(expert().write(id("Dev2"), {{kNewPassword, L"wren"}}), Answers(S_OK));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev2 QVAPIChangeExtCalPassword"));
    EXPECT_FALSE(reportedChanged("Dev2"));

    // The write above made "wren" the password of Dev2, so this request gets past the password
    // check and reaches the dates.
    const Bag request{{kDueDate, noon(2027y / 1 / 1)}, {kPassword, L"wren"}, {kNewPassword, L"tern"}};
    EXPECT_THAT(expert().write(id("Dev2"), Bag::request(request.values()).set(kDate, 5)),
                Answers(QVSYS_E_TYPE_MISMATCH));
    const CallFault fault({.call = "set3056"});
    EXPECT_THAT(expert().write(id("Dev2"), request), Answers(E_FAIL));
    // Covers both attempts: the wrong type is refused before any write, and the failed due date
    // keeps the password change from running.
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

}  // namespace
}  // namespace host
