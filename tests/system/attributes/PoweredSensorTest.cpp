// The channels that power their sensors.
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using PoweredSensors = AttributesTest;

constexpr std::uint32_t kSupported = 0x203C000;
constexpr std::uint32_t kCount = 0x203D000;
constexpr std::uint32_t kName = 0x203E000;
constexpr std::uint32_t kEnabled = 0x203F000;
constexpr std::uint32_t kLevel = 0x2042000;
constexpr std::uint32_t kKind = 0x2044000;

Properties changes() {
    // One channel goes off and the other on, so a single request shows both sides of the write
    // order. The kind changes on the channel that goes off, the level on the one that comes on.
    return {{kEnabled, false}, {kEnabled + 1, true}, {kLevel + 1, 3.5}, {kKind, 4}};
}

TEST_F(PoweredSensors, OnlyChannelsThatCanPowerASensorAreListed) {
    startLab();
    // One level is enough to have the whole list read, including the ranges and kinds of both
    // channels.
    const Bag bag = ask("UsbDev", {kLevel + 1});
    EXPECT_TRUE(holds(bag, {{kSupported, true}, {kCount, 2U}}));
    EXPECT_TRUE(holds(bag, {{kName, L"ai0"}, {kEnabled, true}, {kLevel, 5.0}, {kKind, 1}}));
    EXPECT_TRUE(holds(bag, {{0x2040000, 0.0}, {0x2041000, 10.0}, {0x2043000, 5}}));
    EXPECT_TRUE(holds(bag, {{kName + 1, L"ai1"}, {kEnabled + 1, false}, {kLevel + 1, 2.5}, {kKind + 1, 2}}));
    EXPECT_TRUE(holds(bag, {{0x2040001, 1.0}, {0x2041001, 5.0}, {0x2043001, 3}}));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("UsbDev")));

    // Dev1 says that it has no such channels, and offers neither a count nor names.
    EXPECT_TRUE(holds(read("Dev1"), {{kSupported, false}}));
    EXPECT_THAT(dynamicAmong("Dev1", {kCount, kName}), IsEmpty());
}

TEST_F(PoweredSensors, NonsenseFromTheDeviceWithdrawsTheList) {
    // The ranges are either empty or an odd number of limits, and the kinds contain a code that is
    // not known. Only ai1 is spoilt, yet ai0 disappears with it.
    for (const std::string field : {R"("powerRanges": [])", R"("powerRanges": [0, 5, 1])",
                                    R"("powerKind": 1)", R"("powerKinds": [10045, 1])"}) {
        // The lab is started afresh for each field and stopped at the end of the round, so no bad
        // value carries over to the next.
        startLab(R"({"products": {"Wren-21": {"device": {"analogInputs": {"ai1": {)" + field + "}}}}}}");
        EXPECT_TRUE(lacks(read("UsbDev"), {kCount, kName})) << field;
        stop();
    }
}

TEST_F(PoweredSensors, AnUnreadableDeviceNameWithdrawsTheListWithoutFailingTheRequest) {
    startLab();
    read("UsbDev");
    // The fault has to last for every call here, not just for one.
    const CallFault fault({.call = "getName", .always = true});
    // The requested count is reported as missing, but the answer still carries the values that
    // could be had.
    const Answer<Bag> answer = expert().propertiesForTags(id("UsbDev"), {kCount});
    EXPECT_THAT(answer, Answers(QVSYS_E_PROP_NOT_EXIST));
    EXPECT_TRUE(holds(answer.value, {{kSupported, true}}));
}

TEST_F(PoweredSensors, PowerGoesOffBeforeAnyLevelChangesAndOnAfterAllHave) {
    startLab();
    const Bag request = read("UsbDev").with(changes());
    const Tags handled = expert().validate(id("UsbDev"), request).orThrow();
    // 15 is the count and seven values for each of the two channels.
    EXPECT_EQ(handled.size(), 15U);
    EXPECT_THAT(handled, testing::IsSupersetOf({kCount, kName, kKind + 1}));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());

    EXPECT_THAT(expert().apply(id("UsbDev"), request), Answers(S_OK));
    // The channel to be switched off comes first, then the level and kind of both, and switching
    // on comes last. Unchanged values are written too, such as the level 5 of ai0. Kind 4 goes out
    // as 16147 and kind 2 as 10050.
    EXPECT_THAT(rig::takeJournal(),
                ElementsAre("UsbDev setAttribute ai0 12653=0", "UsbDev setAttribute ai0 12652=5",
                            "UsbDev setAttribute ai0 12654=16147", "UsbDev setAttribute ai1 12652=3.5",
                            "UsbDev setAttribute ai1 12654=10050", "UsbDev setAttribute ai1 12653=1"));
    EXPECT_TRUE(holds(read("UsbDev"), changes()));
}

TEST_F(PoweredSensors, NothingIsSwitchedOnAfterAFailedWrite) {
    startLab();
    // The second write is the level of ai0. The switch-off before it stays done, and ai1 is not
    // switched on with a level that may not have been set.
    const CallFault fault({.call = "setAttribute", .nth = 2});
    EXPECT_THAT(expert().write(id("UsbDev"), read("UsbDev").with(changes())), Answers(E_FAIL));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("UsbDev setAttribute ai0 12653=0"));
}

TEST_F(PoweredSensors, AMalformedListWritesNothing) {
    startLab();
    const Bag now = read("UsbDev");
    EXPECT_THAT(expert().validate(id("UsbDev"), now.with({{kCount, 1U}})), Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(expert().validate(id("UsbDev"), now.with({{kKind + 1, 3}})),
                Answers(QVSYS_E_VALIDATION_VALUE));
    // Validation refuses kind 3 as a value, while applying it gives E_FAIL with the driver's code
    // in the text.
    const Reply unknownKind = expert().apply(id("UsbDev"), now.with({{kKind + 1, 3}}));
    EXPECT_THAT(unknownKind, Answers(E_FAIL));
    EXPECT_THAT(unknownKind.text, HasSubstr(L"(-50150)"));
    EXPECT_THAT(expert().apply(id("UsbDev"), now.with({{kCount, 0xFFFFFFFFU}})),
                Answers(QVSYS_E_PROP_NOT_EXIST));
    // The level must be a floating-point number, so the integer 3 is refused.
    EXPECT_THAT(expert().apply(id("UsbDev"), now.with({}).remove(kLevel + 1).set(kLevel + 1, 3)),
                Answers(QVSYS_E_TYPE_MISMATCH));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

}  // namespace
}  // namespace host
