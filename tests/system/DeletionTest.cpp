// Deleting a device, and what becomes of the objects that depend on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::CallFault;
using testing::AllOf, testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::Not;
namespace rig = standin::rig;

constexpr LONG kCheckOnly = -1;
constexpr LONG kDeleteDependents = 1;
constexpr LONG kIgnoreDependents = 2;

constexpr const char* kOldDevOnCable =
    R"({"objects": {"Cable1": {"attributes": {"cableDevices": ["Dev1", "OLDDEV", "Dev2"]}}}})";

using Deletion = SystemTest;

TEST_F(Deletion, ItSaysWhetherChildrenWentWithTheItem) {
    startLab();
    EXPECT_EQ(expert().remove(id("OldDev")).orThrow(), 0U);
    EXPECT_EQ(expert().remove(id("SimChassis")).orThrow(), 1U);
    for (const char* name : {"OldDev", "SimChassis", "SimChassisMod1"})
        EXPECT_FALSE(rig::contains(name)) << name;
}

TEST_F(Deletion, ARefusalOrACheckLeavesTheStorageAndTheItem) {
    startLab();
    const std::string before = rig::snapshot();
    const struct {
        const char* name;
        LONG mode;
        HRESULT result;
    } cases[] = {
        {"NetChassis", 3, QVSYS_E_INVALID_MODE},
        {"NetChassis", -2, QVSYS_E_INVALID_MODE},
        {"Logger", 0, QVSYS_E_NAME_HAS_DEPENDENCIES},
        {"Logger", kCheckOnly, QVSYS_E_NAME_HAS_DEPENDENCIES},
        {"Dev1", 0, QVSYS_E_ITEM_PRESENT_NO_DELETE},
        {"Dev1", kCheckOnly, QVSYS_E_ITEM_PRESENT_NO_DELETE},
        {"NetChassis", kCheckOnly, S_OK},
    };
    for (const auto& [name, mode, result] : cases) {
        SCOPED_TRACE(name + (" in mode " + std::to_string(mode)));
        EXPECT_THAT(expert().remove(id(name), mode), Answers(result));
        EXPECT_THAT(expert().properties(id(name)), Answers(S_OK));
        EXPECT_EQ(rig::snapshot(), before);
    }
}

TEST_F(Deletion, ACheckReportsAnIllegalStateAnywhereInTheStorage) {
    startLab(R"({"objects": {"OvenTemp": {"attributes": {"channelDevice": "Nobody"}}}})");
    const Reply check = expert().remove(id("OldDev"), kCheckOnly);
    EXPECT_THAT(check, Answers(E_FAIL));
    EXPECT_THAT(check.text, HasSubstr(L"-229903"));
}

TEST_F(Deletion, ADependentGoesWithItsParentOrAloneUnlessDependentsAreIgnored) {
    for (const LONG mode : {kDeleteDependents, kIgnoreDependents}) {
        startLab(R"({"objects": {
            "Loose": {"product": "Channel", "attributes": {"channelDevice": "Logger"}},
            "Second": {"product": "Channel", "parent": "Warmup", "attributes": {"channelDevice": "Logger"}}}})");
        EXPECT_THAT(expert().remove(id("Logger"), mode), Answers(S_OK));
        EXPECT_FALSE(rig::contains("Logger"));
        for (const char* name : {"Warmup", "OvenTemp", "Loose"}) {
            EXPECT_EQ(rig::contains(name), mode == kIgnoreDependents) << name;
        }
        stop();
    }
}

TEST_F(Deletion, ABoardLeavesItsCableWhateverCaseItIsListedIn) {
    startLab(kOldDevOnCable);
    EXPECT_THAT(expert().remove(id("OldDev")), Answers(S_OK));
    EXPECT_EQ(rig::inspect("Cable1", "/attributes/cableDevices"), R"(["Dev1","Dev2"])");
}

TEST_F(Deletion, ANetworkDeviceIsReleasedFirstAndGoesEvenIfThatFails) {
    startLab();
    const Reply released = expert().remove(id("NetChassis"));
    EXPECT_THAT(released, Answers(S_OK));
    EXPECT_THAT(released.text, IsEmpty());
    EXPECT_THAT(rig::takeJournal(), ElementsAre("NetChassis unreserveNetworkDevice 3000"));

    // Another host holds this one.
    const Reply refused = expert().remove(id("OldNet"));
    EXPECT_THAT(refused, Answers(S_OK));
    EXPECT_THAT(refused.text, HasSubstr(L"(-201420)"));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
    EXPECT_FALSE(rig::contains("OldNet"));
}

TEST_F(Deletion, ADeviceThatStaysReservedHereIsDeletedWithAWarningThatSaysWhy) {
    startLab();
    Reply deleted;
    {
        const CallFault unreachable({.call = "unreserveNetworkDevice", .status = -201003});
        deleted = expert().remove(id("NetChassis"));
    }
    EXPECT_THAT(deleted, Answers(S_OK));
    EXPECT_THAT(deleted.text, HasSubstr(L"The device cannot be reached. (-201003)"));
    EXPECT_FALSE(rig::contains("NetChassis"));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

TEST_F(Deletion, ADeletionThatWarnsAndCouldNotReleaseTheDeviceSaysBoth) {
    startLab();
    Reply deleted;
    {
        const CallFault unreachable({.call = "unreserveNetworkDevice", .status = -201003});
        const CallFault warning({.call = "save", .status = 4711});
        deleted = expert().remove(id("NetChassis"));
    }
    EXPECT_THAT(deleted, Answers(S_OK));
    EXPECT_THAT(deleted.text, AllOf(HasSubstr(L"(-201003)"), HasSubstr(L"(4711)")));
    // A device that may still be held here, with no item left to release it, matters more: it comes first.
    EXPECT_LT(deleted.text.find(L"(-201003)"), deleted.text.find(L"(4711)"));
    EXPECT_FALSE(rig::contains("NetChassis"));
}

TEST_F(Deletion, ADeviceReleasedForADeletionThatFailsIsShownReleasedAndAnnounced) {
    constexpr std::uint32_t kReservationStatus = 0x2013000;
    startLab();
    EXPECT_EQ(read("NetChassis").get<std::uint32_t>(kReservationStatus), 7000U);
    // The read has learnt the reservation, and says so.
    ASSERT_TRUE(sink().waitFor(Change::kChanged, id("NetChassis")));
    (void)sink().take();
    {
        const CallFault unsaved({.call = "save"});
        EXPECT_THAT(expert().remove(id("NetChassis")), Not(Answers(S_OK)));
    }
    EXPECT_TRUE(rig::contains("NetChassis"));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("NetChassis")));
    EXPECT_EQ(expert().properties(id("NetChassis")).orThrow().get<std::uint32_t>(kReservationStatus), 7001U);
}

TEST_F(Deletion, AFailureAtAnyStepDeletesNothing) {
    rig::loadLab(kOldDevOnCable);
    rig::setAttribute("OvenTemp", 9500, R"("OldDev")");
    start();
    const ItemId board = id("OldDev");
    ASSERT_THAT(expert().properties(board), Answers(S_OK));
    const std::string before = rig::snapshot();

    std::string lastFailed;
    for (std::size_t nth = 1;; ++nth) {
        const CallFault fault({.nth = nth});
        if (expert().remove(board, kDeleteDependents).succeeded()) break;
        ASSERT_TRUE(fault.fired());
        lastFailed = fault.failedCall();
        ASSERT_EQ(rig::snapshot(), before) << lastFailed;
    }
    EXPECT_EQ(lastFailed, "save");
    EXPECT_FALSE(rig::contains("OldDev") || rig::contains("Warmup"));
    EXPECT_EQ(rig::inspect("Cable1", "/attributes/cableDevices"), R"(["Dev1","Dev2"])");
}

TEST_F(Deletion, ADeletedItemIsNotLookedForAgain) {
    startLab();
    ASSERT_THAT(expert().itemIds(), Answers(S_OK));
    const ItemId old = id("OldDev");
    ASSERT_THAT(expert().remove(old), Answers(S_OK));
    ASSERT_TRUE(sink().waitFor(Change::kRemoved, old));
    ASSERT_THAT(expert().itemIds(), Answers(S_OK));

    const standin::CallHook reads("openReader");
    ASSERT_THAT(expert().itemIds(), Answers(S_OK));
    EXPECT_EQ(reads.count(), 0U);
}

}  // namespace
}  // namespace host
