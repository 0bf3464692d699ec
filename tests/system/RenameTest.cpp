// Renaming an item, by the call of that name and by writing the property.
#include <cstdint>
#include <string>

#include "tests/system/SystemTest.h"
#include "tools/host/Text.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
namespace rig = standin::rig;

constexpr std::uint32_t kName = 0x101F000;
constexpr ULONG kTakeOver = 1;

class Rename : public SystemTest {
protected:
    std::wstring nameOf(const ItemId& item) {
        return expert().properties(item).orThrow().get<std::wstring>(kName);
    }
};

TEST_F(Rename, AValidatedNameIsOnlyTriedAndAnAppliedOneIsSaved) {
    startLab();
    const ItemId device = id("UsbDev");
    const Bag request{{kName, L"Scope"}};

    EXPECT_THAT(expert().validate(device, request).orThrow(), testing::ElementsAre(kName));
    EXPECT_FALSE(rig::contains("Scope"));

    EXPECT_THAT(expert().apply(device, request), Answers(S_OK));
    EXPECT_EQ(id("Scope"), device);
    EXPECT_EQ(nameOf(device), L"Scope");
}

TEST_F(Rename, ARefusedNameChangesNothingWhicheverWayItComes) {
    startLab();
    const std::string before = rig::snapshot();
    const struct {
        const char* item;
        const wchar_t* name;
        HRESULT result;
    } cases[] = {
        {"UsbDev", L"dev1", QVSYS_E_NAME_IN_USE},
        {"UsbDev", L"a/b", QVSYS_E_NAME_INVALID},
        {"UsbDev", L"", QVSYS_E_NAME_INVALID},
        {"Logger", L"Oven", QVSYS_E_NAME_HAS_DEPENDENCIES},
    };
    for (const auto& [item, name, result] : cases) {
        SCOPED_TRACE(narrow(name));
        EXPECT_THAT(expert().rename(id(item), name), Answers(result));
        EXPECT_THAT(expert().validate(id(item), {{kName, name}}), Answers(result));
        EXPECT_THAT(expert().apply(id(item), {{kName, name}}), Answers(result));
    }
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(Rename, TheSameNameWritesNothingButAnotherCaseDoes) {
    startLab();
    const CallHook saves("save");
    EXPECT_THAT(expert().rename(id("Logger"), L"Logger"), Answers(S_OK));
    EXPECT_EQ(saves.count(), 0U);

    const ItemId device = id("UsbDev");
    EXPECT_FALSE(expert().rename(device, L"USBDEV", kTakeOver).orThrow().renamedOther);
    EXPECT_EQ(nameOf(device), L"USBDEV");
}

TEST_F(Rename, EitherFlagOverrulesDependentsAndBothMakeThemFollow) {
    for (const ULONG flags : {2U, 4U, 6U}) {
        startLab();
        EXPECT_THAT(expert().rename(id("Logger"), L"Oven", flags), Answers(S_OK)) << flags;
        EXPECT_EQ(rig::inspect("OvenTemp", "/attributes/channelDevice"),
                  flags == 6 ? "\"Oven\"" : "\"Logger\"");
        stop();
    }
}

TEST_F(Rename, TheHolderOfANameThatIsTakenOverGetsANumberedOne) {
    const struct {
        const char* name;
        const wchar_t* givenInstead;
    } cases[] = {
        {"Bench", L"Bench_1"}, {"Bench7", L"Bench7_1"}, {"42", L"42_1"}, {"B_7", L"B_1"}, {"B_", L"B_1"}};

    for (const auto& [name, givenInstead] : cases) {
        rig::loadLab();
        rig::rename("Onboard", name);
        start();
        const ItemId holder = id(name);
        const ItemId device = id("UsbDev");
        ASSERT_EQ(nameOf(holder), widen(name));
        ASSERT_EQ(nameOf(device), L"UsbDev");

        EXPECT_EQ(expert().rename(device, widen(name), kTakeOver).orThrow().otherItem, holder);
        EXPECT_EQ(nameOf(device), widen(name));
        EXPECT_EQ(nameOf(holder), givenInstead);
        stop();
    }
}

TEST_F(Rename, ANameIsTakenOverFromAnItemThatCouldNotBeBuilt) {
    startRig(labWith({"Onboard", "UsbDev"}));
    // The items are built in the order of their identifiers, and the first build fails.
    const ItemId holder = servedIds().front();
    const ItemId taker = servedIds().back();
    const std::wstring name = holder == id("Onboard") ? L"Onboard" : L"UsbDev";
    {
        const CallFault fault({.call = "getClassIDForObject"});
        EXPECT_THAT(expert().itemIds().orThrow(), testing::ElementsAre(taker));
        ASSERT_TRUE(fault.fired());
    }
    const auto renamed = expert().rename(taker, name, kTakeOver);
    EXPECT_THAT(renamed, Answers(S_OK));
    EXPECT_EQ(renamed.value.otherItem, holder);
    EXPECT_EQ(id(narrow(name)), taker);
    EXPECT_EQ(id(narrow(name) + "_1"), holder);
}

TEST_F(Rename, ATakeOverThatFailsAtAnyStepLeavesBothNames) {
    startLab();
    ASSERT_EQ(nameOf(id("UsbDev")), L"UsbDev");
    const std::string before = rig::snapshot();
    const CallFault::Plan plans[] = {
        {.call = "appendDependentObjects"}, {.call = "isNameInUse"},
        {.call = "getUniqueName"},          {.call = "setName"},
        {.call = "setName", .nth = 2},      {.call = "save"},
    };
    for (const CallFault::Plan& plan : plans) {
        const CallFault fault(plan);
        EXPECT_THAT(expert().rename(id("UsbDev"), L"Onboard", kTakeOver), Answers(E_FAIL)) << plan.call;
        EXPECT_EQ(rig::snapshot(), before) << plan.call;
    }
}

}  // namespace
}  // namespace host
