// A device's LEDs.
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using Leds = AttributesTest;

// The tag of an element is its base plus its index: kState + 1 is the state of the second LED and
// kName + 1 its name.
constexpr std::uint32_t kCount = 0x107B000;
constexpr std::uint32_t kName = 0x107C000;
constexpr std::uint32_t kState = 0x107D000;

// The count is signed and the states are unsigned, which matters because another type is refused.
// Names are left out, so the states go to the device's LEDs by position.
Bag newStates() {
    return {{kCount, 2}, {kState, 5U}, {kState + 1, 6U}};
}

TEST_F(Leds, ARealDeviceNamesThemByTypeAndNumber) {
    startLab(R"({"objects": {"Dev2": {"simulated": true}}})");
    // Asking for a single state brings the count, the names and the other state with it.
    EXPECT_TRUE(
        holds(ask("Dev1", {kState + 1}),
              {{kCount, 2}, {kName, L"Status"}, {kState, 1U}, {kName + 1, L"ai3"}, {kState + 1, 0U}}));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev1")));
    EXPECT_THAT(dynamicAmong("Dev2", {kCount, kName, kState}), IsEmpty());
    EXPECT_THAT(dynamicAmong("UsbDev", {kCount, kName, kState}), IsEmpty());
}

TEST_F(Leds, AWriteGoesByTheNamesGivenOrElseByTheDevicesOwn) {
    startLab();
    // Validation lists the two name tags as handled although the request has none.
    EXPECT_THAT(expert().validate(id("Dev1"), newStates()).orThrow(),
                ElementsAre(kCount, kName, kName + 1, kState, kState + 1));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
    EXPECT_THAT(expert().apply(id("Dev1"), newStates()), Answers(S_OK));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev1")));
    EXPECT_TRUE(holds(read("Dev1"), {{kState, 5U}, {kState + 1, 6U}}));

    // The names are given in the reverse of the device's order, Status then ai3. So 5 goes to ai3
    // and 6 to Status, and reading back gives 6 first and 5 second.
    EXPECT_THAT(expert().write(id("Dev1"), newStates().set(kName, L"ai3").set(kName + 1, L"Status")),
                Answers(S_OK));
    EXPECT_TRUE(holds(read("Dev1"), {{kState, 6U}, {kState + 1, 5U}}));
}

TEST_F(Leds, AMalformedListWritesNothing) {
    startLab();
    read("Dev1");
    // The first entry is spelled as a pair so that the type of the list can be deduced, and the
    // braced ones follow it. The third has the right number, but as an unsigned value. Validation
    // and application must agree on each code.
    for (const auto& [request, code] : {
             std::pair(newStates().set(kCount, 3), QVSYS_E_VALIDATION_VALUE),
             {newStates().set(kCount, -1), QVSYS_E_VALIDATION_VALUE},
             {newStates().remove(kCount).set(kCount, 2U), QVSYS_E_TYPE_MISMATCH},
             {newStates().remove(kCount), QVSYS_E_PROP_NOT_EXIST},
             {newStates().remove(kState + 1), QVSYS_E_PROP_NOT_EXIST},
         }) {
        EXPECT_THAT(expert().validate(id("Dev1"), request), Answers(code));
        EXPECT_THAT(expert().apply(id("Dev1"), request), Answers(code));
    }
    EXPECT_THAT(expert().validate(id("Dev1"), newStates().set(kCount, 1)), Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(expert().write(id("Dev1"), newStates().set(kName + 1, L"status7")),
                Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

TEST_F(Leds, AnUnknownTypeOrAMissingControllerWithdrawsThemAndRefusesWrites) {
    startLab();
    read("Dev1");
    // One LED of an unknown type is enough to withdraw the whole list, although type 0 beside it
    // is known.
    editDevice("Dev1", R"({"leds": [{"type": 0}, {"type": 2}]})");
    EXPECT_TRUE(lacks(read("Dev1"), {kCount, kName}));
    EXPECT_THAT(expert().validate(id("Dev1"), newStates()), Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(expert().apply(id("Dev1"), newStates()), Answers(E_FAIL));

    // With no LED list at all, both calls give E_UNEXPECTED, unlike the unknown type, for which
    // their codes differ.
    editDevice("Dev1", R"({"leds": null})");
    EXPECT_TRUE(lacks(read("Dev1"), {kCount}));
    EXPECT_THAT(expert().validate(id("Dev1"), newStates()), Answers(E_UNEXPECTED));
    EXPECT_THAT(expert().apply(id("Dev1"), newStates()), Answers(E_UNEXPECTED));

    const CallFault fault({.call = "setLeds"});
    EXPECT_THAT(expert().write(id("Dev2"), newStates()), Answers(E_FAIL));
}

}  // namespace
}  // namespace host
