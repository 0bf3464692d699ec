// The validation and the creation of new devices, chassis and modules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/system/NewItemTest.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
using testing::Contains, testing::ElementsAre, testing::HasSubstr, testing::Not,
    testing::UnorderedElementsAre;
namespace rig = standin::rig;

// A setting that goes to the device itself: creating an item with it calls setAttribute, which a
// validation must not do.
constexpr std::uint32_t kFirmwareSetting = 0x108D000;

// Adds the round trip that the tests share, so that each creation made through it also proves that
// its validation left the storage alone and that the framework learned of the new item.
class Creation : public NewItemTest {
protected:
    std::vector<ItemId> itemIds() { return expert().itemIds().orThrow(); }

    /// Validates the request, which must change nothing, and then creates the item.
    ItemId validateAndCreate(const Bag& request) {
        const std::string before = rig::snapshot();
        EXPECT_THAT(expert().validateCreate(request), Answers(S_OK));
        EXPECT_EQ(rig::snapshot(), before);
        auto item = expert().create(request).orThrow().get<std::wstring>(kItemId);
        // Unless the framework is hearing of it at that moment.
        const std::vector<ItemId> listed = itemIds();
        // The framework may learn of the item in either of two ways, and which one comes first is
        // a matter of timing. The wait is needed only if the listing left the item out; insisting
        // on one way would make the test fail at random.
        if (std::ranges::count(listed, item) == 0) {
            EXPECT_TRUE(sink().waitFor(Change::kAdded, item));
        }
        return item;
    }

    // A module request that is valid when the slot exists and is free. The refusal cases spoil one
    // value of it or remove one.
    static Bag module(const ItemId& chassis, std::int32_t slot) {
        return product("Pipit-11", {{kCarrier, chassis}, {kSlot, slot}});
    }
};

TEST_F(Creation, AChassisAModuleAndAnAccessoryAreListedAtOnceAndCanBeDeleted) {
    startLab();
    // The snapshot and the listing are taken before anything is created, so that the end of the
    // test can show that deleting the three items brings back exactly this state.
    const std::string before = rig::snapshot();
    const std::vector<ItemId> listed = itemIds();

    const ItemId chassis = validateAndCreate(product("Rookery-4", {{kSimulated, true}, {kName, L"Bench"}}));
    const ItemId inSlot = validateAndCreate(module(chassis, 2));
    const ItemId accessory = validateAndCreate(clamp(id("SimPxi"), 1));

    EXPECT_EQ(chassis, id("Bench"));
    // The request gave no name; it is made from the chassis name and the slot, so Bench and 2 give
    // BenchMod2.
    EXPECT_EQ(inSlot, id("BenchMod2"));
    EXPECT_EQ(accessory, id("SimPxiAcc1"));
    EXPECT_EQ(read("BenchMod2").get<std::wstring>(kCarrier), chassis);
    EXPECT_EQ(read("BenchMod2").get<std::int32_t>(kSlot), 2);
    EXPECT_EQ(read("SimPxiAcc1").get<std::wstring>(kCarrier), id("SimPxi"));
    // The module goes before the chassis that carries it. Its request did not ask for simulation
    // either: it takes that over from the chassis.
    for (const ItemId& item : {accessory, inSlot, chassis}) {
        EXPECT_TRUE(expert().read(item).get<bool>(kSimulated));
        EXPECT_THAT(expert().remove(item), Answers(S_OK));
        EXPECT_THAT(itemIds(), Not(Contains(item)));
    }
    EXPECT_EQ(itemIds(), listed);
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(Creation, ANewItemIsListedBeforeTheStorageReportsIt) {
    startLab();
    itemIds();
    // With this call failing throughout, the storage's events cannot bring the item in, so the
    // check inside validateAndCreate passes only if the creation itself makes the item known.
    const CallFault eventsAreLost({.call = "GetID", .always = true});
    validateAndCreate(product("Wren-21"));
    // Events may arrive after the creation has returned; without this wait the fault might not
    // have fired yet.
    rig::waitForEvents();
    EXPECT_TRUE(eventsAreLost.fired());
}

TEST_F(Creation, EveryKindOfHardwareCanBeCreatedRealOrSimulated) {
    startLab();
    for (const char* name : {"Lark-620", "Heron-410", "Wren-21", "Finch-8", "Tern-90", "Rookery-8N",
                             "Aerie-4", "Burrow-2", "Gantry-12", "Tray-20", "Weir-4", "Patch-68"}) {
        SCOPED_TRACE(name);
        // Each product is created twice in the same lab, so the second item also needs a default
        // name that the first has not taken.
        EXPECT_FALSE(expert().read(validateAndCreate(product(name))).get<bool>(kSimulated));
        EXPECT_TRUE(
            expert().read(validateAndCreate(product(name, {{kSimulated, true}}))).get<bool>(kSimulated));
    }

    // The loop puts every part into slot 2 of its carrier, and in Field1 this bank is in the way.
    rig::remove("Field1Bank2");
    for (const auto& [name, carrier] : {std::pair("Pipit-11", "Chassis1"),
                                        {"Burrow-B4", "Field1"},
                                        {"Gantry-M3", "Merx1"},
                                        {"Tray-Q1", "Qub1"},
                                        {"Weir-D2", "Switch1"}}) {
        SCOPED_TRACE(name);
        const ItemId item = validateAndCreate(product(name, {{kCarrier, id(carrier)}, {kSlot, 2}}));
        EXPECT_EQ(expert().read(item).get<std::wstring>(kCarrier), id(carrier));
    }
}

TEST_F(Creation, WhatIsBuiltIntoAProductComesWithIt) {
    startLab();
    const ItemId device = validateAndCreate(product("Burrow-2"));
    // A listing hands the banks over, unless the framework has heard of them or is hearing of them now.
    const std::vector<ItemId> listed = itemIds();
    // The banks are named after their device, which becomes Field2 because the lab already has a
    // Field1. They were not part of the request, so nothing but their own listing or announcement
    // can reveal them.
    for (const char* bank : {"Field2Bank1", "Field2Bank2"}) {
        if (std::ranges::count(listed, id(bank)) == 0) {
            ASSERT_TRUE(sink().waitFor(Change::kAdded, id(bank)));
        }
        EXPECT_EQ(read(bank).get<std::wstring>(kCarrier), device);
    }
}

TEST_F(Creation, AValidationReportsTheTagsThatWereUsedAndNoOthers) {
    startLab();
    const auto handled = [&](const Bag& request) { return expert().validateCreate(request).orThrow(); };
    // A slot means nothing without a carrier, so it is not reported as used; in the module request
    // below, which has a carrier, it is.
    EXPECT_THAT(handled(product("Wren-21", {{kSlot, 1}, {0x1007000, L"123"}})), ElementsAre(kClass));
    // Asking for a real device is the default, but the flag still counts as used.
    EXPECT_THAT(handled(product("Wren-21", {{kSimulated, false}, {kName, L"Probe"}})),
                UnorderedElementsAre(kClass, kSimulated, kName));
    EXPECT_THAT(handled(module(id("SimChassis"), 2)), UnorderedElementsAre(kClass, kCarrier, kSlot));
}

TEST_F(Creation, EveryValueOfTheBagIsAppliedWhetherOrNotItIsMarked) {
    startLab();
    // The bag keeps its values but has no tag marked as changed. An implementation that went by
    // the marks would create a Tray-20 without name, device or position.
    const Bag unmarked = product("Tray-20", {{kName, L"Tray"}, {kCarrier, id("Dev1")}, {kSlot, 1}}).with({});
    validateAndCreate(unmarked);
    EXPECT_EQ(rig::inspect("Tray", "/attributes"), R"({"qubConnection":"Dev1","qubPosition":1})");
}

TEST_F(Creation, TheObjectsThatARequestNamesAreFoundInTheSandbox) {
    // The sandbox gives its copies GUIDs of their own, and a new object another one when it is saved.
    startLab();
    // The id of Cable2 is the one from the storage, and the sandbox copy of the cable has another,
    // so the creation has to translate it before it can connect the board.
    const ItemId board =
        validateAndCreate(product("Lark-620", {{kName, L"Bench"}, {0x1043000, id("Cable2")}}));
    EXPECT_EQ(rig::inspect("Cable2", "/attributes/cableDevices"), R"(["Bench"])");
    EXPECT_EQ(read("Bench").get<std::wstring>(0x1043000), id("Cable2"));
    // The answer must carry the id that the saved object has in the storage, not the one it had in
    // the sandbox.
    EXPECT_EQ(board, id("Bench"));
}

TEST_F(Creation, ARefusedRequestSaysWhyAndLeavesNoTrace) {
    // Its class is "task", so an object of this product can be made but is not an item that the
    // expert handles.
    startLab(R"({"products": {"Impostor": {"class": "task", "capabilities": {"category": 14798}}}})");
    itemIds();
    // This is the very place of SimPxi: its own chassis, slot 3.
    const Bag takenPxiSlot =
        product("Heron-410", {{kSimulated, true}, {kCarrier, read("SimPxi").value(kCarrier)}, {kSlot, 3}});
    // Some cases show a rule by their value: "dev1" collides with Dev1, so letter case does not
    // make a name free; the flag 1 is an integer and is not taken for true; and the carrier
    // "SimChassis" is an existing name but not an id. Slot 1 of SimChassis is occupied, and slot 5
    // does not exist.
    const std::vector<std::tuple<const char*, Bag, HRESULT, const wchar_t*>> cases{
        {"taken slot", module(id("SimChassis"), 1), QVSYS_E_VALIDATION_VALUE, L"already occupied"},
        {"taken PXI slot", takenPxiSlot, QVSYS_E_VALIDATION_VALUE, L"already occupied"},
        {"taken connector", clamp(id("SimPxi"), 0), QVSYS_E_VALIDATION_VALUE, L"already occupied"},
        {"no such slot", module(id("SimChassis"), 5), QVSYS_E_VALIDATION_VALUE, L"no such slot"},
        {"carrier of another kind", module(id("Merx1"), 1), QVSYS_E_VALIDATION_VALUE, L""},
        {"carrier that is no GUID", module(L"SimChassis", 2), QVSYS_E_ITEM_NOT_EXIST, L"no such object"},
        {"no carrier", module(L"", 2).remove(kCarrier), QVSYS_E_PROP_NOT_EXIST, L""},
        {"no slot", module(id("SimChassis"), 2).remove(kSlot), QVSYS_E_PROP_NOT_EXIST, L""},
        {"taken name", product("Wren-21", {{kName, L"dev1"}}), QVSYS_E_NAME_IN_USE, L"already in use"},
        {"malformed name", product("Wren-21", {{kName, L"a/b"}}), QVSYS_E_NAME_INVALID, L"not allowed"},
        {"flag of another type", product("Wren-21", {{kSimulated, 1}}), QVSYS_E_TYPE_MISMATCH, L""},
        {"object that is no item", product("Impostor"), QVSYS_E_VALIDATION_VALUE, L""},
    };
    for (const auto& [what, request, code, text] : cases) {
        SCOPED_TRACE(what);
        expectRefusal(request, code, code, text);
    }
    // The unspoiled module request still passes, so the refusals above came from the spoiled
    // values and left nothing behind in slot 2.
    EXPECT_THAT(expert().validateCreate(module(id("SimChassis"), 2)), Answers(S_OK));
    expectNoNotifications();
}

TEST_F(Creation, AValidationDoesNotApplyWhatReachesBeyondItsSandbox) {
    startLab();
    const Bag request = product("Wren-21", {{kSimulated, true}, {kFirmwareSetting, 2U}});
    // The hook stays in place for both calls and its count adds up: 0 after the validation, 1
    // after the creation.
    const CallHook writes("setAttribute");
    EXPECT_THAT(expert().validateCreate(request), Answers(S_OK));
    EXPECT_EQ(writes.count(), 0U);

    expert().create(request);
    EXPECT_EQ(writes.count(), 1U);
}

// The request differs from the one above only in asking for a real device. Although a validation
// never writes the setting, it has to foresee that the creation would fail.
TEST_F(Creation, WhatAValidationDoesNotApplyItStillChecks) {
    startLab();
    // Nobody can ask a device that is not there yet.
    expectRefusal(product("Wren-21", {{kFirmwareSetting, 2U}}), QVSYS_E_VALIDATION_VALUE,
                  QVSYS_E_VALIDATION_VALUE);
}

TEST_F(Creation, ASettingThatANewItemCannotTakeIsRefusedAndNamed) {
    startLab();
    const tSSTimeAbsolute date{.seconds = 3'800'000'000};
    // The refusal names the group of settings, not the tag, so 0x2018000 and 0x2019000 + 1 share
    // one wording. The same tag is tried on several products where the kind of product or its
    // simulation might have made a difference, as with the reservation.
    const std::vector<std::tuple<Bag, const wchar_t*>> cases{
        {product("Lark-620", {{0x2018000, 0U}}), L"digital power-up states"},
        {product("Lark-620", {{0x2019000 + 1, L"port0/line1"}}), L"digital power-up states"},
        {product("Lark-620", {{0x201B000, 7}}), L"logic family"},
        {product("Lark-620", {{0x201F000 + 1, 2}}), L"pull-up and pull-down settings"},
        {product("Lark-620", {{0x2021000, 0U}}), L"analog-output power-up states"},
        {product("Wren-21", {{0x203D000, 0U}}), L"powered-sensor settings"},
        {product("Wren-21", {{0x203F000 + 1, true}}), L"powered-sensor settings"},
        {product("Lark-620", {{0x1015000, date}}), L"external-calibration date"},
        {product("Lark-620", {{0x1017000, date}}), L"external-calibration due date"},
        {product("Wren-21", {{0x106D000, L"secret"}}), L"external-calibration password"},
        {product("Wren-21", {{0x106E000, L"secret"}}), L"external-calibration password"},
        {product("Heron-410", {{0x106E000, L"secret"}}), L"external-calibration password"},
        {product("Tern-90", {{0x2026000, 1U}}), L"reservation"},
        {product("Wren-21", {{0x2026000, 1U}}), L"reservation"},
        {product("Lark-620", {{0x2026000, 1U}}), L"reservation"},
        {product("Wren-21", {{kSimulated, true}, {0x2026000, 1U}}), L"reservation"},
        {product("Burrow-2", {{0x2030000 + 1, L"10.0.0.1"}}), L"network settings"},
        {product("Rookery-8N", {{0x1025000, L"bench"}}), L"network settings"},
    };
    for (const auto& [request, setting] : cases) {
        SCOPED_TRACE(testing::PrintToString(setting));
        // Whether a stored item of the product would take it is not promised.
        const std::wstring text =
            L"The request that creates an item cannot carry the " + std::wstring(setting) + L".";
        expectRefusal(request, QVSYS_E_VALIDATION_VALUE, QVSYS_E_VALIDATION_VALUE, text);
    }
    expectNoNotifications();
}

TEST_F(Creation, ASimulatedItemRefusesNetworkSettingsAsAStoredOneDoes) {
    startLab(R"({"objects": {"NetChassis": {"simulated": true}}})");
    const Bag change{{0x1025000, L"bench"}};
    // This fixes the code that a stored simulated item gives; the creations below must give the
    // same one. For real devices the same two settings are refused with QVSYS_E_VALIDATION_VALUE,
    // so the simulation has to be looked at first.
    EXPECT_THAT(expert().validate(id("NetChassis"), change), Answers(QVSYS_E_ITEM_SIMULATED));
    for (const Bag& request : {product("Rookery-8N", {{kSimulated, true}, {0x1025000, L"bench"}}),
                               product("Burrow-2", {{kSimulated, true}, {0x2030000 + 1, L"10.0.0.1"}})}) {
        expectRefusal(request, QVSYS_E_ITEM_SIMULATED, QVSYS_E_ITEM_SIMULATED);
    }
    expectNoNotifications();
}

TEST_F(Creation, ASettingThatTheProductDoesNotHaveIsLeftAlone) {
    startLab();
    // The same tags are refused for products that have the setting: 0x201B000 for a Lark-620,
    // 0x1025000 for a Rookery-8N. Here the product lacks it, so the value is ignored and its tag
    // is not reported.
    for (const Bag& request : {product("Wren-21", {{0x201B000, 7}, {0x1015000, tSSTimeAbsolute{}}}),
                               product("Tern-90", {{0x1025000, L"bench"}})}) {
        EXPECT_THAT(expert().validateCreate(request).orThrow(), ElementsAre(kClass));
        validateAndCreate(request);
    }
}

TEST_F(Creation, APartThatReportsAChangeHasNobodyToTellYet) {
    startLab();
    // The device has to be simulated, because a real one that is not there yet refuses this
    // setting.
    validateAndCreate(product("Wren-21", {{kSimulated, true}, {kName, L"Locked"}, {kFirmwareSetting, 2U}}));
    // Exactly one write may reach the device; the property value 2 arrives there as 1.
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Locked setAttribute 12225=1"));
}

TEST_F(Creation, AnErrorOfTheCopyIntoTheStorageStopsItAndAWarningIsOnlyWorded) {
    startLab();
    {
        const CallFault error({.call = "synchronize"});
        EXPECT_THAT(expert().create(product("Wren-21")), Answers(E_FAIL));
        // Dev3 is the name that the next device gets by default. Since the failed attempt leaves
        // it free, the second creation below gets it too.
        EXPECT_FALSE(rig::contains("Dev3"));
    }
    // A positive status is a warning: the item is created, and the number appears in the text of
    // the answer.
    const CallFault warning({.call = "synchronize", .status = 4711});
    const Reply created = expert().create(product("Wren-21"));
    EXPECT_THAT(created, Answers(S_OK));
    EXPECT_THAT(created.text, HasSubstr(L"(4711)"));
    EXPECT_TRUE(rig::contains("Dev3"));
}

TEST_F(Creation, AFailingCallEitherStopsItWithoutATraceOrDoesNotMatter) {
    // On a rig of its own each time, where no event of an earlier attempt can take the fault.
    for (std::size_t nth = 1;; ++nth) {
        startRig(R"({
            "products": {"Rookery-4": {"class": "chassis",
                                       "capabilities": {"bus": "usb", "carries": "vedo", "moduleSlots": 4}},
                         "Pipit-11": {"class": "module", "capabilities": {"bus": "vedo"}}},
            "objects": {"Bench": {"product": "Rookery-4"}}})");
        const std::string before = rig::snapshot();
        const Bag request = module(id("Bench"), 2).set(kName, L"New");
        // No call is named, so calls of every kind count towards nth.
        const CallFault fault({.nth = nth});
        // It starts as true because a creation that the fault stops early never reaches
        // "synchronize", and the hook does not run. Reaching that step with the fault still
        // unfired sets it to false, which ends the loop.
        bool firedInTime = true;
        const CallHook lastStep("synchronize", [&] { firedInTime = fault.fired(); });

        const Reply reply = expert().create(request);
        if (!firedInTime) break;
        // Catches a creation that stopped before "synchronize" for some reason other than the
        // fault.
        ASSERT_TRUE(fault.fired());
        SCOPED_TRACE(fault.failedCall());
        // Both outcomes are allowed, but nothing between them: either the module is complete, down
        // to its slot, or the storage is as it was.
        if (reply.succeeded()) {
            EXPECT_EQ(rig::inspect("New", "/attributes/moduleSlot"), "2");
        } else {
            EXPECT_EQ(rig::snapshot(), before);
        }
        stop();
    }
}

}  // namespace
}  // namespace host
