// An application hands the request to every part of an item, also to those after one that has reported a
// change.
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using Application = AttributesTest;

constexpr std::uint32_t kCalibrationDate = 0x1015000;
constexpr std::uint32_t kLedCount = 0x107B000;
constexpr std::uint32_t kLedState = 0x107D000;
constexpr tSSTimeAbsolute kNewYear2025{.seconds = 3818577600};

TEST_F(Application, EveryPartWritesAfterAnEarlierOneHasReportedAChange) {
    startLab();
    read("Dev1");
    const Bag request{{kCalibrationDate, kNewYear2025}, {kLedCount, 2}, {kLedState, 5U}, {kLedState + 1, 6U}};
    (void)rig::takeJournal();
    EXPECT_THAT(expert().apply(id("Dev1"), request), Answers(S_OK));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 set1865 3818577600", "Dev1 setLeds"));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev1")));
    EXPECT_TRUE(
        holds(read("Dev1"), {{kCalibrationDate, kNewYear2025}, {kLedState, 5U}, {kLedState + 1, 6U}}));
}

}  // namespace
}  // namespace host
