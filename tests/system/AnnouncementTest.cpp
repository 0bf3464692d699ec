// What the framework hears of the expert's own accord: each change once, and none that it cannot act on.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/system/SystemTest.h"

namespace host {
namespace {

using namespace std::chrono;
using standin::CallFault, standin::CallHook;
using testing::Contains, testing::Not;
namespace rig = standin::rig;

constexpr std::uint32_t kPoweredSensorCount = 0x203D000, kCable = 0x1043000, kCableDevices = 9543;
constexpr std::uint32_t kParentName = 0x100A000, kSlot = 0x100B000, kDueDate = 0x1017000;

class Announcement : public SystemTest {};

TEST_F(Announcement, AnAdditionThatCouldNotBeReadIsAnnouncedOnceItCanBe) {
    startLab();
    expert().itemIds().orThrow();
    ItemId newcomer;
    {
        // The observation's look at the new object is the first such read, and it fails.
        const CallFault unreadable({.call = "getStorageClassForObject"});
        std::promise<void> looked;
        const CallHook look("getStorageClassForObject", [&, once = std::make_shared<std::once_flag>()] {
            std::call_once(*once, [&] { looked.set_value(); });
        });
        rig::add("Newcomer", R"({"product": "Finch-8"})");
        newcomer = id("Newcomer");
        looked.get_future().wait();
    }
    // The storage has sent its event already: only the expert itself can bring the object in, at its next
    // look, which a request sets going even while that observation may still be under way.
    expert().properties(id("UsbDev"));
    EXPECT_TRUE(hears(Change::kAdded, newcomer));
    EXPECT_EQ(count(settle(), Change::kAdded, newcomer), 1);
}

TEST_F(Announcement, ACableWhoseTypeCannotBeReadReportsTheBoardsThatTakeCables) {
    startLab(R"({"objects": {"Cable1": {"attributes": {"cableDevices": ["Dev2"]}}}})");
    expert().itemIds().orThrow();
    const ItemId board = id("Dev2");
    ASSERT_EQ(expert().properties(board).orThrow().get<std::wstring>(kCable), id("Cable1"));
    {
        const CallFault untyped({.call = "isType"});
        rig::setAttribute("Cable1", kCableDevices, "[]");
        const Notifications heard = settle();
        EXPECT_TRUE(untyped.fired());
        EXPECT_EQ(count(heard, Change::kChanged, board), 1) << testing::PrintToString(heard);
    }
    EXPECT_EQ(expert().properties(board).orThrow().get<std::wstring>(kCable), L"");
}

TEST_F(Announcement, AMerxChassisWhoseControlIsOfAnotherTypeConnectsNothingAndTakesTheWrite) {
    // A number that would say "controlled by a device", had it the right type.
    for (const char* mode : {R"({"u32": 13606})", R"({"text": "13606"})"}) {
        SCOPED_TRACE(mode);
        startLab(std::string(R"({"objects": {"Merx1": {"attributes": {"merxMode": )") + mode + "}}}}");
        const Bag request{{kParentName, id("Dev1")}, {kSlot, 1}};
        EXPECT_THAT(expert().write(id("Merx1"), request), Answers(S_OK));
        EXPECT_EQ(rig::inspect("Merx1", "/attributes/merxConnection"), R"("Dev2")");
        EXPECT_EQ(read("Merx1").value(kParentName), PropertyValue(L""));
        stop();
    }
}

TEST_F(Announcement, WritingOnlyTheCalibrationDueDateIsAnnouncedAsAChange) {
    startLab();
    const ItemId device = id("Dev2");  // Its password is the empty one.
    expert().itemIds().orThrow();
    const tSSTimeAbsolute due{.seconds =
                                  seconds(sys_days(2027y / 1 / 1) - sys_days(1904y / 1 / 1) + 12h).count()};
    ASSERT_THAT(expert().write(device, {{kDueDate, due}}), Answers(S_OK));
    ASSERT_TRUE(hears(Change::kChanged, device));
    EXPECT_EQ(count(settle(), Change::kChanged, device), 1);
    EXPECT_EQ(read("Dev2").value(kDueDate), PropertyValue(due));
}

TEST_F(Announcement, APendingReadIsAnsweredByExactlyOneChange) {
    startLab();
    expert().itemIds().orThrow();
    const ItemId device = id("UsbDev");
    // Its first read moves the value from the unread one, so that anything announcing moved values would
    // speak.
    EXPECT_THAT(expert().propertiesForTags(device, {kPoweredSensorCount}, true),
                Answers(QVSYS_E_REFRESH_PENDING));
    ASSERT_TRUE(hears(Change::kChanged, device));
    EXPECT_EQ(count(settle(), Change::kChanged, device), 1);
}

TEST_F(Announcement, AnItemHeardOfWhoseBuildFailedOnceStaysKnown) {
    // Its object goes afterwards; or it stays, and the item is built at the next request.
    for (const bool goes : {true, false}) {
        SCOPED_TRACE(goes ? "the object goes" : "the object stays");
        sink().take();
        startLab();
        ItemId newcomer;
        {
            // The first listing's first reader lists the objects, its second builds the items.
            const CallHook building = onTester("openReader", 2, [&] {
                rig::add("Newcomer", R"({"product": "Finch-8"})");
                newcomer = id("Newcomer");
                EXPECT_TRUE(hears(Change::kAdded, newcomer));
            });
            ASSERT_THAT(expert().itemIds().orThrow(), Not(Contains(newcomer)));
        }
        {
            const CallFault unbuilt({.call = "getClassIDForObject"});
            expert().properties(id("UsbDev"));
            ASSERT_TRUE(unbuilt.fired());
        }
        if (goes) rig::remove("Newcomer");
        // What could not be built is tried again a second later.
        letASecondPass();
        expert().properties(id("UsbDev"));
        const Notifications heard = settle();
        // Heard once, during the listing.
        EXPECT_EQ(count(heard, Change::kAdded, newcomer), 1);
        EXPECT_EQ(count(heard, Change::kRemoved, newcomer), goes ? 1 : 0);
        EXPECT_EQ(std::ranges::count(expert().itemIds().orThrow(), newcomer), goes ? 0 : 1);
        stop();
    }
}

}  // namespace
}  // namespace host
