// The item of an accessory: what it publishes, its own two values, its deletion and the choice of its class.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/system/NewItemTest.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
using testing::Each, testing::HasSubstr, testing::IsSupersetOf, testing::UnorderedElementsAre;
namespace rig = standin::rig;

constexpr std::uint32_t kProductName = 0x1006000;
constexpr std::uint32_t kSetting = 0x2009000;
constexpr std::uint32_t kValueCount = 0x200A000;
constexpr std::uint32_t kValues = 0x200B000;
constexpr std::uint32_t kStatusText = 0x200C000;
constexpr std::uint32_t kSeverity = 0x200D000;

class Accessory : public NewItemTest {
protected:
    /// How often the item refreshes when it is asked something that does not itself make it stale.
    std::size_t refreshesOf(const ItemId& item) {
        const CallHook refreshes("isInInvalidState");
        EXPECT_THAT(expert().exportTags(item), Answers(S_OK));
        return refreshes.count();
    }
};

TEST_F(Accessory, PublishesItsStorageObjectAndItsOwnValues) {
    startLab();
    const Properties expected{
        {0x1022000, std::bit_cast<GUID>(rig::guidOf("Dev1Acc0"))},
        {kItemId, id("Dev1Acc0")},
        {kSimulated, false},
        {kName, L"Dev1Acc0"},
        {0x1054000, false},
        {0x1072000, false},
        {kStatusText, L""},
        {kSeverity, 0U},
        {kProductName, L"QZ Clamp-37"},
        {0x1005000, 0x7B37U},
        {0x1024000, 1},
        {0x1007000, L"00ACC001"},
        {kSetting, true},
        {kValueCount, 2U},
        {kValues, 1.0},
        {kValues + 1, 10.0},
    };
    EXPECT_THAT(read("Dev1Acc0").values(), IsSupersetOf(expected));
    EXPECT_THAT(expert().exportTags(id("Dev1Acc0")).orThrow(),
                UnorderedElementsAre(kSetting, kValueCount, kValues));
}

TEST_F(Accessory, FollowsTheStorageAndReadsAValueOfAnotherTypeAsNone) {
    startLab();
    expert().itemIds().orThrow();
    read("Dev1Acc0");
    rig::edit("Dev1Acc0", R"({"present": false, "invalidState": 77, "attributes":
        {"accessoryProduct": "QZ-Clamp", "switchedOn": {"f64": 1}, "gains": {"u32": 3}}})");
    ASSERT_TRUE(sink().waitFor(Change::kChanged, id("Dev1Acc0")));

    const Properties expected{{0x1024000, 0},    {0x1072000, true},
                              {kSeverity, 2U},   {kProductName, L"QZ-Clamp"},
                              {kSetting, false}, {kValueCount, 0U}};
    EXPECT_THAT(read("Dev1Acc0").values(), IsSupersetOf(expected));
}

TEST_F(Accessory, ItsInvalidStateIsWordedAgainInANewLanguage) {
    startLab(R"({"objects": {"Dev1Acc0": {"invalidState": -229905}}})");
    EXPECT_EQ(read("Dev1Acc0").get<std::uint32_t>(kSeverity), 3U);
    EXPECT_THAT(read("Dev1Acc0").get<std::wstring>(kStatusText), HasSubstr(L"damaged"));

    EXPECT_THAT(expert().setLanguage(0x407), Answers(S_OK));
    ASSERT_TRUE(sink().waitFor(Change::kChanged, id("Dev1Acc0")));
    EXPECT_THAT(read("Dev1Acc0").get<std::wstring>(kStatusText), HasSubstr(L"Konfiguration"));
}

TEST_F(Accessory, ItsValuesAreTriedByAValidationAndSavedByAnApplication) {
    startLab();
    const ItemId item = id("Dev1Acc0");
    const Bag request = read("Dev1Acc0").with({{kSetting, false}, {kValueCount, 3U}, {kValues + 2, 0.5}});
    const std::string before = rig::snapshot();
    EXPECT_THAT(expert().validate(item, request).orThrow(),
                UnorderedElementsAre(kSetting, kValueCount, kValues, kValues + 1, kValues + 2));
    EXPECT_EQ(rig::snapshot(), before);

    EXPECT_THAT(expert().apply(item, request), Answers(S_OK));
    EXPECT_EQ(rig::inspect("Dev1Acc0", "/attributes/switchedOn"), "0");
    EXPECT_EQ(rig::inspect("Dev1Acc0", "/attributes/gains"), "[1.0,10.0,0.5]");

    EXPECT_THAT(expert().write(item, read("Dev1Acc0").with({{kValues + 1, 4.0}})), Answers(S_OK));
    EXPECT_EQ(rig::inspect("Dev1Acc0", "/attributes/gains"), "[1.0,4.0,0.5]");
}

TEST_F(Accessory, AValidationRefusesAShortListAndAnIllegalState) {
    startLab(R"({"objects": {"Rival": {"product": "Clamp-37 wide", "parent": "SimPxi", "slot": 0}}})");
    EXPECT_THAT(expert().validate(id("Dev1Acc0"), {{kValueCount, 2U}, {kValues, 1.0}}),
                Answers(QVSYS_E_PROP_NOT_EXIST));

    const Reply illegal = expert().validate(id("Rival"), {{kSetting, true}});
    EXPECT_THAT(illegal, Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(illegal.text, HasSubstr(L"already occupied"));
}

TEST_F(Accessory, AProductWithoutTheValuesNeitherOffersNorTakesThem) {
    startLab(R"({"objects": {"Plain": {"product": "Clamp-37 narrow", "parent": "Dev1", "slot": 1}}})");
    EXPECT_FALSE(read("Plain").has(kSetting));
    EXPECT_FALSE(read("Plain").has(kValueCount));
    EXPECT_THAT(expert().exportTags(id("Plain")), Answers(S_FALSE));

    const std::string before = rig::snapshot();
    const Bag request{{kSetting, true}, {kValueCount, 1U}, {kValues, 2.0}, {kName, L"Other"}};
    EXPECT_THAT(expert().validate(id("Plain"), request), Answers(S_FALSE));
    EXPECT_TRUE(expert().apply(id("Plain"), request).succeeded());
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(Accessory, AnApplicationOrARefreshThatFailsLeavesItStale) {
    startLab();
    const ItemId item = id("Dev1Acc0");
    read("Dev1Acc0");
    ASSERT_EQ(refreshesOf(item), 0U);
    {
        const CallFault fault({.call = "save"});
        const Reply refused = expert().apply(item, {{kSetting, false}});
        EXPECT_THAT(refused, Answers(E_FAIL));
        EXPECT_THAT(refused.text, HasSubstr(L"(-50150)"));
    }
    {
        const CallFault fault({.call = "openReader", .always = true});
        EXPECT_THAT(expert().exportTags(item), Answers(E_FAIL));
    }
    EXPECT_EQ(refreshesOf(item), 1U);
}

TEST_F(Accessory, HasNoActions) {
    startLab();
    const ItemId item = id("Dev1Acc0");
    const std::vector<Reply> replies{
        expert().rename(item, L"Other"),
        expert().selfTest(item),
        expert().reset(item),
        expert().selfCalibrate(item),
        expert().beginFirmware(item),
        expert().writeFirmware(item, L"1", L"main", {1}),
        expert().firmwareOperation(item, L"1", L"go"),
        expert().endFirmware(item, L"1"),
        expert().queryFirmware(item),
    };
    EXPECT_THAT(replies, Each(Answers(E_NOTIMPL)));
}

TEST_F(Accessory, ADeletionThatIsRefusedOrOnlyCheckedDeletesNothing) {
    startLab(R"({"objects": {
        "Spare": {"product": "Clamp-37 narrow", "parent": "Dev1", "slot": 1, "present": false},
        "Probe": {"product": "Channel", "attributes": {"channelDevice": "SimPxiAcc0"}}
    }})");
    const std::string before = rig::snapshot();
    EXPECT_THAT(expert().remove(id("Dev1Acc0")), Answers(QVSYS_E_ITEM_PRESENT_NO_DELETE));
    EXPECT_THAT(expert().remove(id("Spare"), 3), Answers(QVSYS_E_INVALID_MODE));
    EXPECT_THAT(expert().remove(id("Spare"), -2), Answers(QVSYS_E_INVALID_MODE));
    EXPECT_THAT(expert().remove(id("Spare"), -1), Answers(S_OK));

    const Reply breaksAnother = expert().remove(id("SimPxiAcc0"), -1);
    EXPECT_THAT(breaksAnother, Answers(E_FAIL));
    EXPECT_THAT(breaksAnother.text, HasSubstr(L"(-229903)"));

    for (const char* call : {"openWriter", "deleteObject", "save"}) {
        const CallFault fault({.call = call});
        EXPECT_THAT(expert().remove(id("Spare")), Answers(E_FAIL)) << call;
    }
    EXPECT_EQ(rig::snapshot(), before);
    EXPECT_THAT(expert().properties(id("Spare")), Answers(S_OK));

    EXPECT_THAT(expert().remove(id("SimPxiAcc0"), 2), Answers(S_OK));
    EXPECT_FALSE(rig::contains("SimPxiAcc0"));
}

TEST_F(Accessory, TheConnectorChoosesAmongTheClassesOfAProduct) {
    startLab(R"({"products": {
        "Lark-620": {"capabilities": {"connectorKinds": ["Wide68,\t wide37 ", "Narrow37"]}}
    }})");
    const auto chosen = [&](const Bag& request) {
        return expert().create(request).orThrow().get<GUID>(kClass);
    };
    EXPECT_EQ(chosen(clamp(id("OldDev"), 0)), classOf("Clamp-37 wide"));
    EXPECT_EQ(chosen(clamp(id("OldDev"), 1)), classOf("Clamp-37 narrow"));

    // A request that names one class leaves nothing to choose.
    EXPECT_EQ(chosen(product("Clamp-37 wide", {{kCarrier, id("Dev1")}, {kSlot, 1}})),
              classOf("Clamp-37 wide"));
}

TEST_F(Accessory, NoneIsCreatedWithoutAConnectorThatFits) {
    startLab(R"({"products": {"Heron-410": {"capabilities": {"connectorKinds": ["Wide37", "Round9"]}}}})");
    const CallHook sandboxes("openSandbox");
    for (const std::int32_t connector : {-1, 1, 2}) {
        SCOPED_TRACE(connector);
        expectRefusal(clamp(id("SimPxi"), connector), QVSYS_E_VALIDATION_VALUE, QVSYS_E_VALIDATION_VALUE);
    }
    expectRefusal(clamp(L"SimPxi", 0), QVSYS_E_ITEM_NOT_EXIST, QVSYS_E_ITEM_NOT_EXIST);
    EXPECT_EQ(sandboxes.count(), 0U);

    expectRefusal(product("Clamp-37 wide", {{kCarrier, id("UsbDev")}, {kSlot, 0}}), QVSYS_E_VALIDATION_VALUE,
                  QVSYS_E_VALIDATION_VALUE);
}

TEST_F(Accessory, ANewOneTakesItsValuesAndIsAsSimulatedAsItsDevice) {
    startLab();
    Bag request = clamp(id("OldDev"), 0);
    request.set(kSimulated, true).set(kSetting, true).set(kValueCount, 1U).set(kValues, 100.0);
    EXPECT_THAT(expert().validateCreate(request).orThrow(),
                UnorderedElementsAre(0x1004000, kProductName, kCarrier, kSlot, kSimulated, kSetting,
                                     kValueCount, kValues));

    const Properties expected{{kSimulated, false}, {kSetting, true}, {kValueCount, 1U}, {kValues, 100.0}};
    EXPECT_THAT(expert().create(request).orThrow().values(), IsSupersetOf(expected));
}

}  // namespace
}  // namespace host
