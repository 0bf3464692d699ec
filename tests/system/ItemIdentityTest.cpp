// What an item says of its product and of its storage object.
#include <bit>
#include <cstdint>

#include "tests/system/SystemTest.h"

namespace host {
namespace {

using testing::Contains, testing::HasSubstr, testing::IsSupersetOf, testing::Not;
namespace rig = standin::rig;

using ItemIdentity = SystemTest;

// Starts a lab of storage objects, reads items through the expert and compares their property bags
// by numeric tag. JSON passed to startLab overrides single capabilities or attributes, so an
// expected value comes either from the override or from the lab's own data. The superset matchers
// ignore further properties, so a tag that must be missing is checked on its own.
TEST_F(ItemIdentity, AProductPublishesItsCapabilities) {
    startLab(R"({"products": {"Lark-620": {"capabilities": {"reset": false, "triggerSink": false}}}})");
    // Tags 0x1028000 and 0x1086000 are false and 0 here but true and 1 among the defaults of the
    // next test, so an item that published only defaults would fail.
    const Properties expected{
        {0x101C000, 1},          {0x101E000, L"quenta"},
        {0x1037000, 0x120005U},  {0x102A000, 200},
        {0x1001000, true},       {0x1028000, false},
        {0x1086000, 0U},         {0x1085000, 1U},
        {0x1000B000, true},      {0x1000C000, false},
        {0x2008000, L"lark620"}, {0x2006000, true},
        {0x2007000, true},       {0x1003000, 0x4A17U},
        {0x10A1000, 2U},         {0x103E000, 620U},
        {0x2025000, 3},          {0x2001000, std::bit_cast<GUID>(rig::classOf("Lark-620"))},
    };
    EXPECT_THAT(read("Dev1").values(), IsSupersetOf(expected));
}

TEST_F(ItemIdentity, ACapabilityThatTheProductLacksHasItsDefaultOrIsLeftOut) {
    startLab(R"({"products": {"Gantry-12": {"capabilities": {"testPanels": [], "pinout": ""}},
                              "Finch-8": {"capabilities": {"vendor": "HALVERN"}}}})");
    const Properties defaults{
        {0x1001000, false},  {0x1028000, true},   {0x1086000, 1U},         {0x1085000, 1U},
        {0x1000B000, false}, {0x1000C000, false}, {0x2008000, L""},        {0x2006000, false},
        {0x2007000, false},  {0x1003000, 0U},     {0x1004000, L"Halvern"}, {0x1008000, true},
        {0x2025000, 0},
    };
    const Bag chassis = read("Merx1");
    EXPECT_THAT(chassis.values(), IsSupersetOf(defaults));
    // These two are left out rather than published as 0. A superset match would pass with or
    // without them.
    EXPECT_FALSE(chassis.has(0x10A1000));
    EXPECT_FALSE(chassis.has(0x103E000));

    // The vendor is published as spelled, and its case counts: Halvern goes with true for
    // 0x1008000, HALVERN with false.
    EXPECT_THAT(read("Onboard").values(),
                IsSupersetOf(Properties{{0x1004000, L"HALVERN"}, {0x1008000, false}}));
}

TEST_F(ItemIdentity, AnItemPublishesItsStorageObject) {
    startLab();
    const Properties expected{
        {0x1022000, std::bit_cast<GUID>(rig::guidOf("Dev1"))},
        {0x101D000, id("Dev1")},
        {0x101F000, L"Dev1"},
        {0x1054000, true},
        {0x200C000, L""},
        {0x200D000, 0U},
        {0x1006000, L"QZ Lark-620"},
        {0x1005000, 0x7620U},
    };
    EXPECT_THAT(read("Dev1").values(), IsSupersetOf(expected));
}

TEST_F(ItemIdentity, PresenceAndDeletabilityFollowTheStorage) {
    startLab(R"({"objects": {"Dev2": {"attributes": {"ready": false}},
                             "OldDev": {"attributes": {"ready": false}}}})");
    // Neither Dev2 nor OldDev is ready, but only Dev2 shows -2: OldDev is absent, and its 0
    // outweighs that. The absent and the simulated item are deletable, the other two are not.
    const struct {
        const char* name;
        std::int32_t presence;
        bool simulated;
        bool deletable;
    } cases[] = {
        {"Dev1", 1, false, false},
        {"Dev2", -2, false, false},
        {"OldDev", 0, false, true},
        {"SimPxi", 1, true, true},
    };
    for (const auto& [name, presence, simulated, deletable] : cases) {
        const Properties expected{{0x1024000, presence}, {0x1009000, simulated}, {0x1072000, deletable}};
        EXPECT_THAT(read(name).values(), IsSupersetOf(expected)) << name;
    }
}

TEST_F(ItemIdentity, AnInvalidStateIsWordedAndGraded) {
    // The sign of the status sets the grade: the positive 50002 is a warning, graded 2, and the
    // negative -229905 that FaultyDev has in the lab is an error, graded 3.
    startLab(R"({"objects": {"UsbDev": {"invalidState": 50002}}})");
    EXPECT_EQ(read("FaultyDev").get<std::uint32_t>(0x200D000), 3U);
    EXPECT_THAT(read("FaultyDev").get<std::wstring>(0x200C000), HasSubstr(L"-229905"));
    EXPECT_EQ(read("UsbDev").get<std::uint32_t>(0x200D000), 2U);
}

TEST_F(ItemIdentity, TheNameIsExportedWhereItIsTheUsersAndTheReservationWhereThereIsOne) {
    startLab();
    const auto exported = [&](const char* name) { return expert().exportTags(id(name)).orThrow(); };
    // An exact match, so UsbDev must not export the reservation tag 0x2013000 either.
    EXPECT_THAT(exported("UsbDev"), testing::ElementsAre(0x101F000));
    EXPECT_THAT(exported("NetChassis"), IsSupersetOf({0x101F000, 0x2013000}));
    EXPECT_THAT(exported("Field1Bank1"), Not(Contains(0x101F000)));
}

}  // namespace
}  // namespace host
