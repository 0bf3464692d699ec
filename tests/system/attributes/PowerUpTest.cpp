// The states that a device's outputs take at power-up.
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using PowerUp = AttributesTest;

// In each of the three lists the names start 0x1000 above the count, and an element's tag adds its
// index: the second digital name is 0x2018000 + 0x1001 = 0x2019001.
constexpr std::uint32_t kDigitalCount = 0x2018000;
constexpr std::uint32_t kLogicFamily = 0x201B000;
constexpr std::uint32_t kPullCount = 0x201D000;
constexpr std::uint32_t kAnalogCount = 0x2021000;

/// One new value in each of the four groups.
Properties changes() {
    // Each value differs from what Dev1 reports at the start, for instance 3 against 5 for the
    // logic family, so reading them back proves that they were written. The pull value is for the
    // second line and the others in lists are for the first, so a mix-up of indexes would show.
    return {{0x201A000, 1}, {kLogicFamily, 3}, {0x201F001, 1}, {0x2023000, -1.5}};
}

TEST_F(PowerUp, TheProductDecidesWhichStatesArePublished) {
    startLab();
    EXPECT_TRUE(holds(read("Dev1"), {{0x2017000, true},
                                     {kDigitalCount, 2U},
                                     {0x2019001, L"Dev1/port0/line1"},
                                     {0x201A001, 1},
                                     {kLogicFamily, 5},
                                     {0x201C000, true},
                                     {kPullCount, 2U},
                                     {0x201E001, L"Dev1/port0/line1"},
                                     {0x201F001, 2},
                                     {0x2020000, true},
                                     {kAnalogCount, 2U},
                                     {0x2022001, L"Dev1/ao1"},
                                     {0x2023001, 2.5},
                                     {0x2024001, 2}}));
    // A product without these states still publishes the three flags as false, but offers no
    // counts or values.
    EXPECT_TRUE(holds(read("UsbDev"), {{0x2017000, false}, {0x201C000, false}, {0x2020000, false}}));
    EXPECT_THAT(dynamicAmong("UsbDev", {kDigitalCount, kLogicFamily, kPullCount, kAnalogCount}), IsEmpty());
}

TEST_F(PowerUp, AnElementReadsItsWholeListAndNoOther) {
    startLab();
    // Index 3 lies beyond the two lines of Dev1, yet it still causes the digital list to be read,
    // and no other.
    const Bag bag = ask("Dev1", {0x2019003});
    EXPECT_TRUE(holds(bag, {{kDigitalCount, 2U}}));
    EXPECT_TRUE(lacks(bag, {kLogicFamily, kPullCount, kAnalogCount}));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev1")));
}

TEST_F(PowerUp, AFailedOrUnevenReadWithdrawsItsListAlone) {
    startLab();
    // This first read succeeds, so that there are lists to withdraw afterwards.
    read("Dev1");
    {
        // The fault lives in its own block, so the read after the block runs without it.
        const CallFault fault({.call = "get231F"});
        const Bag bag = read("Dev1");
        EXPECT_TRUE(lacks(bag, {kAnalogCount, 0x2022000}));
        EXPECT_TRUE(holds(bag, {{kPullCount, 2U}}));
    }
    // A lost value leaves lists of unequal length, and all three are withdrawn. The logic family
    // is a single value and stays.
    editDevice("Dev1", R"({"losesPowerUpValue": true})");
    const Bag bag = read("Dev1");
    EXPECT_TRUE(lacks(bag, {kDigitalCount, kPullCount, kAnalogCount}));
    EXPECT_TRUE(holds(bag, {{kLogicFamily, 5}}));
}

TEST_F(PowerUp, TheGroupsAreWrittenInOrderAndReadBack) {
    startLab();
    // The request is everything just read with the four changes laid over it, so the untouched
    // elements carry their present values.
    const Bag request = read("Dev1").with(changes());
    // The 18 tags are 5 for the digital list, 1 for the logic family, 5 for the pull list and 7
    // for the analog list, which has a type as well as a value for each channel. The flags are not
    // among them.
    EXPECT_THAT(expert().validate(id("Dev1"), request).orThrow(),
                ElementsAre(kDigitalCount, 0x2019000, 0x2019001, 0x201A000, 0x201A001, kLogicFamily,
                            kPullCount, 0x201E000, 0x201E001, 0x201F000, 0x201F001, kAnalogCount, 0x2022000,
                            0x2022001, 0x2023000, 0x2023001, 0x2024000, 0x2024001));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
    EXPECT_THAT(expert().apply(id("Dev1"), request), Answers(S_OK));
    // There is one call for each group, however many elements it has. The order is part of the
    // contract, since a failure leaves the earlier groups written.
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 QVAPISetPowerUpStatesDigital",
                                                "Dev1 QVAPISetPowerUpStatesDigitalLogicFamily 3",
                                                "Dev1 QVAPISetPullUpPullDownDigital",
                                                "Dev1 QVAPISetSubsetPowerUpStatesWithOutputTypeStaticAO"));
    EXPECT_TRUE(holds(read("Dev1"), changes()));
}

TEST_F(PowerUp, AFailedWriteKeepsTheGroupsBeforeItAndStopsThoseAfter) {
    startLab();
    // The fault hits the second of the four calls. Reading the device for the request is not
    // affected, as it uses other calls.
    const CallFault fault({.call = "QVAPISetPowerUpStatesDigitalLogicFamily"});
    EXPECT_THAT(expert().write(id("Dev1"), read("Dev1").with(changes())), Answers(E_FAIL));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 QVAPISetPowerUpStatesDigital"));
}

TEST_F(PowerUp, ValidationComparesCountsOnlyAndAMalformedListWritesNothing) {
    startLab();
    const Bag now = read("Dev1");
    // A name that no line has passes validation, as names are not compared there.
    EXPECT_THAT(expert().validate(id("Dev1"), now.with({{0x201E000, L"no such line"}})), Answers(S_OK));
    for (const std::uint32_t count : {kDigitalCount, kPullCount, kAnalogCount}) {
        EXPECT_THAT(expert().validate(id("Dev1"), now.with({{count, 1U}})),
                    Answers(QVSYS_E_VALIDATION_VALUE));
        // The bag holds far fewer elements than this count claims, so applying it ends at a
        // missing element, before anything is written.
        EXPECT_THAT(expert().apply(id("Dev1"), now.with({{count, 0xFFFFFFFFU}})),
                    Answers(QVSYS_E_PROP_NOT_EXIST));
        // The second name of the list is replaced by a number. It is removed and set on a copy, so
        // the bag that was read serves the next round unchanged.
        const std::uint32_t secondName = count + 0x1001;
        EXPECT_THAT(expert().apply(id("Dev1"), now.with({}).remove(secondName).set(secondName, 7)),
                    Answers(QVSYS_E_TYPE_MISMATCH));
    }
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

TEST_F(PowerUp, EachListIsCountedAgainstTheLinesThatItSets) {
    // A third digital line makes the digital and pull lists longer than the analog one. With two
    // elements in every list, a count checked against the wrong list would still pass.
    startLab(R"({"objects": {"Dev1": {"device": {"digitalLines": [
        {"name": "port0/line0"}, {"name": "port0/line1"}, {"name": "port0/line2"}]}}}})");
    const Bag now = read("Dev1");
    ASSERT_TRUE(holds(now, {{kDigitalCount, 3U}, {kPullCount, 3U}, {kAnalogCount, 2U}}));
    const std::pair<std::uint32_t, std::uint32_t> lines[] = {
        {kDigitalCount, 3}, {kPullCount, 3}, {kAnalogCount, 2}};
    for (const auto& [count, size] : lines) {
        SCOPED_TRACE(standin::com::toHex(count));
        EXPECT_THAT(expert().validate(id("Dev1"), now.with({{count, size}})), Answers(S_OK));
        // For the digital list this is 3 - 1 = 2, which is the right count for the analog list and
        // must still be refused here.
        EXPECT_THAT(expert().validate(id("Dev1"), now.with({{count, size - 1}})),
                    Answers(QVSYS_E_VALIDATION_VALUE));
    }
}

}  // namespace
}  // namespace host
