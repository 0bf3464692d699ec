// What the framework and the module show stays what the storage holds: after a read that failed, after a
// change to another object that an item shows something of, and after an object that went came back.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "standin/qzzelku/AllocationFaults.h"
#include "standin/win32/Clock.h"
#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::AllocationFault, standin::CallFault, standin::CallHook;
namespace rig = standin::rig;

constexpr std::uint32_t kName = 0x101F000, kPresence = 0x1024000, kSerialNumber = 0x1007000;
constexpr std::uint32_t kProductName = 0x1006000, kStatusText = 0x200C000, kRoutingName = 0x16003000;
constexpr std::uint32_t kFirmwareManager = 0x104A000, kItemId = 0x101D000, kIsSimulated = 0x1009000;
constexpr std::uint32_t kParentName = 0x100A000, kSlotsUsed = 0x1048000, kIsDeletable = 0x1072000;
constexpr std::uint32_t kBusNumber = 0x1018000, kLinkWidth = 0x1030000, kMacAddress = 0x1033000;
constexpr std::uint32_t kAddressCount = 0x102B000;

/// A failure that says nothing of what is stored.
constexpr std::int32_t kInternalError = -50150;

/// An attribute that nothing reads, so that a change to it only says that the object changed.
constexpr std::uint32_t kUnread = 4242;

class StayingRight : public SystemTest {
protected:
    std::vector<ItemId> itemIds() { return expert().itemIds().orThrow(); }

    /// The item's bag as GetAllItemProperties hands it out.
    Bag listed(const ItemId& item) {
        for (Bag& bag : expert().allProperties().orThrow()) {
            if (bag.value(kItemId) == PropertyValue(item)) return bag;
        }
        return {};
    }
};

/// A value that a refresh reads, the call that reads it, and a change of the storage that moves it.
struct tRefreshedValue {
    const char* kind;
    std::vector<std::string> objects;  ///< The item is the first one's.
    std::string patch;
    const char* call;
    std::size_t nth;  ///< Which of the refresh's calls of that name reads it.
    std::uint32_t tag;
    std::function<rig::Batch(const std::string&)> change;
};

/// A change to the device alone sends no event, so the object is touched as well.
rig::Batch deviceChange(const std::string& object, const std::string& device) {
    return rig::Batch()
        .edit(object, R"({"device": )" + device + "}")
        .setAttribute(object, kUnread, R"({"u32": 1})");
}

const tRefreshedValue kRefreshedValues[] = {
    {"name",
     {"UsbDev"},
     "{}",
     "getName",
     1,
     kName,
     [](const std::string& object) { return rig::Batch().rename(object, "Renamed"); }},
    {"presence",
     {"UsbDev"},
     "{}",
     "isPresent",
     1,
     kPresence,
     [](const std::string& object) { return rig::Batch().unplug(object); }},
    {"identity text",
     {"UsbDev"},
     "{}",
     "getDeviceU32Attribute",
     1,
     kSerialNumber,
     [](const std::string& object) {
         return deviceChange(object, R"({"attributes": {"serialNumber": "0x2100077"}})");
     }},
    {"product name",
     {"Dev1Acc0", "Dev1"},
     "{}",
     "getAttributeString",
     2,
     kProductName,
     [](const std::string& object) {
         return rig::Batch().edit(object, R"({"attributes": {"accessoryProduct": "QZ-Clamp"}})");
     }},
    {"status text",
     {"Dev1Acc0", "Dev1"},
     R"({"objects": {"Dev1Acc0": {"invalidState": -229905}}})",
     "status2ToString",
     1,
     kStatusText,
     [](const std::string& object) { return rig::Batch().edit(object, R"({"invalidState": 77})"); }},
    {"routing name",
     {"UsbDev"},
     "{}",
     "getAttribute",
     2,
     kRoutingName,
     [](const std::string& object) {
         return deviceChange(object, R"({"attributes": {"routingName": "wren-b"}})");
     }},
    {"firmware flag",
     {"UsbDev"},
     "{}",
     "queryInterface",
     2,
     kFirmwareManager,
     [](const std::string& object) { return deviceChange(object, R"({"firmware": null})"); }},
    {"deletable",
     {"OldDev"},
     "{}",
     "isDeletable",
     1,
     kIsDeletable,
     [](const std::string& object) { return rig::Batch().plug(object); }},
    {"bus number",
     {"PxiDev"},
     "{}",
     "getDeviceU32Attribute",
     2,
     kBusNumber,
     [](const std::string& object) { return deviceChange(object, R"({"attributes": {"busNumber": 9}})"); }},
    {"link width",
     {"PxiDev"},
     "{}",
     "getU32Property",
     1,
     kLinkWidth,
     [](const std::string& object) { return deviceChange(object, R"({"tree": {"12": 4}})"); }},
    {"place on the bus",
     {"PxiDev"},
     "{}",
     "isSimulated",
     1,
     kBusNumber,
     [](const std::string& object) { return deviceChange(object, R"({"attributes": {"busNumber": 9}})"); }},
    {"MAC address",
     {"OldNet"},
     "{}",
     "getAttributeString",
     2,
     kMacAddress,
     [](const std::string& object) {
         return rig::Batch().edit(object, R"({"attributes": {"macAddress": "02:00:5E:10:00:04"}})");
     }},
    {"addresses",
     {"OldNet"},
     "{}",
     "getAttributeString",
     3,
     kAddressCount,
     [](const std::string& object) {
         return rig::Batch().edit(object, R"({"attributes": {"address": null}})");
     }},
    {"MAC address of a device that answers over the network",
     {"Field1"},
     "{}",
     "getAttributeString",
     1,
     kMacAddress,
     [](const std::string& object) {
         return rig::Batch().edit(object, R"({"attributes": {"macAddress": "02:00:5E:10:00:05"}})");
     }},
};

TEST_F(StayingRight, ARefreshThatCouldNotReadAValueKeepsItAndTheNewValueIsHeardOfOnceRead) {
    for (const auto& [kind, objects, patch, call, nth, tag, change] : kRefreshedValues) {
        SCOPED_TRACE(kind);
        sink().take();
        startRig(labWith(objects, patch));
        const std::string& object = objects.front();
        const ItemId item = id(object);
        itemIds();
        const PropertyValue shown = expert().properties(item).orThrow().value(tag);

        change(object).commit();
        ASSERT_TRUE(hears(Change::kChanged, item));
        {
            const CallFault fault({.call = call, .status = kInternalError, .nth = nth});
            EXPECT_EQ(expert().properties(item).orThrow().value(tag), shown);
            ASSERT_TRUE(fault.fired());
        }
        // A request that reads nothing of the item reads it again.
        sink().take();
        itemIds();
        ASSERT_TRUE(hears(Change::kChanged, item));
        const PropertyValue stored = expert().properties(item).orThrow().value(tag);
        EXPECT_NE(stored, shown);
        EXPECT_EQ(listed(item).value(tag), stored);
        stop();
    }
}

#ifndef _WIN32
// Only our own Win32 layer lets a test move the clock on.
TEST_F(StayingRight, AValueThatARefreshKeepsFailingToReadStaysAsShownAndIsReadAboutOncePerSecond) {
    constexpr DWORD kMoreThanASecond = 1100;
    startRig(labWith({"UsbDev"}));
    const ItemId item = id("UsbDev");
    itemIds();
    expert().properties(item).orThrow();
    rig::Batch().rename("UsbDev", "Renamed").commit();
    ASSERT_TRUE(hears(Change::kChanged, item));
    sink().take();
    const CallHook reads("getName");
    {
        const CallFault fault({.call = "getName", .status = kInternalError, .always = true});
        // The request whose read fails, and the next, which reads again at once.
        for (std::size_t request = 1; request <= 5; ++request) {
            EXPECT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"UsbDev"));
            EXPECT_EQ(reads.count(), std::min<std::size_t>(request, 2));
        }
        standin::win32::moveClockOn(kMoreThanASecond);
        expert().properties(item).orThrow();
        EXPECT_EQ(reads.count(), 3U);
    }
    EXPECT_EQ(count(settle(), Change::kChanged, item), 0);
    standin::win32::moveClockOn(kMoreThanASecond);
    EXPECT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"Renamed"));
    EXPECT_TRUE(hears(Change::kChanged, item));
}
#endif

TEST_F(StayingRight, AValueReadAgainIsHeardOfThoughTheReadBeforeRanOutOfMemoryHalfway) {
    startRig(labWith({"UsbDev"}));
    const ItemId item = id("UsbDev");
    itemIds();
    expert().properties(item).orThrow();
    rig::Batch().rename("UsbDev", "Renamed").commit();
    ASSERT_TRUE(hears(Change::kChanged, item));
    {
        const CallFault fault({.call = "getName", .status = kInternalError});
        ASSERT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"UsbDev"));
        ASSERT_TRUE(fault.fired());
    }
    sink().take();
    // The next request reads it again, and runs out of memory once it has read the name.
    std::optional<AllocationFault> fault;
    {
        const CallHook named = onTester("getAttribute", 1, [&] { fault.emplace(1); });
        itemIds();
    }
    ASSERT_TRUE(fault && fault->fired());
    fault.reset();
    letASecondPass();
    itemIds();
    EXPECT_TRUE(hears(Change::kChanged, item));
    EXPECT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"Renamed"));
}

TEST_F(StayingRight, ASwitchDeviceCountsItsCardsAsTheyGoAndCome) {
    startLab();
    const ItemId device = id("Switch1Dev1");
    itemIds();
    ASSERT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(1));

    const ItemId card = id("Switch1Dev1Card2");
    const std::string fields = R"({"product": "Weir-C16", "parent": "Switch1Dev1", "slot": 2})";
    for (const auto& [step, news, slotsUsed] :
         {std::tuple{rig::Batch().remove("Switch1Dev1Card2"), Change::kRemoved, 0},
          std::tuple{rig::Batch().add("Switch1Dev1Card2", fields), Change::kAdded, 1}}) {
        SCOPED_TRACE(slotsUsed);
        sink().take();
        step.commit();
        ASSERT_TRUE(hears(news, card));
        // The request that looks first hears it, whatever it asks.
        EXPECT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(slotsUsed));
        EXPECT_TRUE(hears(Change::kChanged, device));
        EXPECT_EQ(listed(device).value(kSlotsUsed), PropertyValue(slotsUsed));
    }
}

TEST_F(StayingRight, ASwitchDeviceCountsItsCardThatGoesThoughTheLookCouldNotTellWhetherTheDeviceIsAnItem) {
    startLab();
    const ItemId device = id("Switch1Dev1"), card = id("Switch1Dev1Card2");
    itemIds();
    ASSERT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(1));
    sink().take();
    {
        // The look reads the class of the card that went, and then of each switch device, which a card that
        // has gone may have been counted by.
        const CallFault fault({.call = "getStorageClassForObject", .status = kInternalError, .nth = 2});
        rig::remove("Switch1Dev1Card2");
        ASSERT_TRUE(hears(Change::kRemoved, card));
        ASSERT_TRUE(fault.fired());
    }
    // The framework's next request, whatever it asks.
    itemIds();
    EXPECT_TRUE(hears(Change::kChanged, device));
    EXPECT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(0));
    EXPECT_EQ(listed(device).value(kSlotsUsed), PropertyValue(0));
}

TEST_F(StayingRight, ASwitchDeviceThatCameBackIsHeardOfAsItGainsACardWhileItsAdditionIsToldAgain) {
    startLab();
    const nlohmann::json lab = nlohmann::json::parse(std::ifstream(rig::labPath()));
    const ItemId device = id("Switch1Dev1"), card = id("Switch1Dev1Card2");
    itemIds();
    ASSERT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(1));

    // The first look, at the device's removal, waits until the device is back, and finds it; the second, at
    // its addition, waits until it has gained a card, and finds it again.
    std::promise<void> entered[2];
    std::array<std::promise<void>, 2> releasing;
    const std::shared_future<void> waits[] = {releasing[0].get_future().share(),
                                              releasing[1].get_future().share()};
    std::atomic<std::size_t> looks = 0;
    const CallHook held("getSession", [&, tester = GetCurrentThreadId()] {
        if (GetCurrentThreadId() == tester) return;
        if (const std::size_t look = looks++; look < std::size(waits)) {
            entered[look].set_value();
            waits[look].wait();
        }
    });
    // Given up before the hook goes, so that a test that ends early leaves no look waiting.
    std::array<std::promise<void>, 2> released = std::move(releasing);
    const auto enters = [&](std::size_t look) {
        return entered[look].get_future().wait_for(kPatience) == std::future_status::ready;
    };
    sink().take();
    rig::remove("Switch1Dev1");
    ASSERT_TRUE(enters(0));
    rig::add("Switch1Dev1", lab.at("objects").at("Switch1Dev1").dump());
    released[0].set_value();
    ASSERT_TRUE(hears(Change::kAdded, device));
    ASSERT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(0));

    ASSERT_TRUE(enters(1));
    rig::add("Switch1Dev1Card2", lab.at("objects").at("Switch1Dev1Card2").dump());
    released[1].set_value();
    ASSERT_TRUE(hears(Change::kAdded, card));
    // The framework reads what it heard of, and holds the device as it read it.
    expert().properties(card).orThrow();
    EXPECT_TRUE(hears(Change::kChanged, device));
    EXPECT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(1));
    EXPECT_EQ(listed(device).value(kSlotsUsed), PropertyValue(1));
}

// What could not be built anew is tried again a second later.
TEST_F(StayingRight, ASwitchDeviceThatCouldNotBeBuiltAgainForItsCardIsBuiltASecondLater) {
    // The request that builds it again finds its class unreadable, so that no item is built, or its product
    // number, so that one is built short; either way it answers with what it had.
    for (const char* call : {"getClassIDForObject", "getProductNumberForAPI"}) {
        SCOPED_TRACE(call);
        startLab();
        const ItemId device = id("Switch1Dev1"), card = id("Switch1Dev1Card2");
        itemIds();
        ASSERT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(1));
        sink().take();
        rig::remove("Switch1Dev1Card2");
        ASSERT_TRUE(hears(Change::kRemoved, card));
        {
            const CallFault fault({.call = call});
            expert().properties(device).orThrow();
            ASSERT_TRUE(fault.fired());
        }
        letASecondPass();
        EXPECT_EQ(expert().properties(device).orThrow().value(kSlotsUsed), PropertyValue(0));
        EXPECT_TRUE(hears(Change::kChanged, device));
        stop();
    }
}

TEST_F(StayingRight, AModuleOfAnEmbeddedChassisFollowsTheChassisOutAndBackIn) {
    startLab();
    const ItemId module = id("EmbeddedMod2");
    itemIds();
    const PropertyValue plugged = expert().properties(module).orThrow().value(kParentName);
    const PropertyValue chassisName = expert().properties(id("Embedded")).orThrow().value(0x1027000);
    ASSERT_EQ(plugged, chassisName);

    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "plugged in" : "unplugged");
        sink().take();
        present ? rig::plug("Embedded") : rig::unplug("Embedded");
        ASSERT_TRUE(hears(Change::kChanged, id("Embedded")));
        const PropertyValue shown = expert().properties(module).orThrow().value(kParentName);
        EXPECT_TRUE(hears(Change::kChanged, module));
        EXPECT_EQ(shown, expert().properties(id("Embedded")).orThrow().value(0x1027000));
        EXPECT_EQ(shown == plugged, present);
        EXPECT_EQ(listed(module).value(kParentName), shown);
    }
}

TEST_F(StayingRight, AModuleIsFollowedThoughTheLookForWhatFollowsTheChassisCouldNotRead) {
    startLab();
    const ItemId module = id("EmbeddedMod2");
    itemIds();
    const PropertyValue plugged = expert().properties(module).orThrow().value(kParentName);
    sink().take();
    {
        // The look reads the chassis's children for its accessories first, and then for its modules.
        const CallFault fault({.call = "getChildren", .nth = 2});
        rig::unplug("Embedded");
        ASSERT_TRUE(hears(Change::kChanged, id("Embedded")));
        ASSERT_TRUE(fault.fired());
    }
    // The look could not tell which modules are the chassis's, so it follows them all: the next request
    // builds the module again and hears that it moved.
    expert().properties(id("Embedded")).orThrow();
    EXPECT_TRUE(hears(Change::kChanged, module));
    EXPECT_NE(listed(module).value(kParentName), plugged);
}

TEST_F(StayingRight, AnItemThatShowsAnotherIsHeardOfAsItFollowsThoughTheCacheLostAReportForLackOfMemory) {
    const struct {
        const char* what;
        const char* follower;
        std::uint32_t tag;
        const char* moved;
        rig::Batch move;
        Change news;
    } cases[] = {
        {"a module whose chassis is unplugged", "EmbeddedMod2", kParentName, "Embedded",
         rig::Batch().unplug("Embedded"), Change::kChanged},
        {"a switch device whose card goes", "Switch1Dev1", kSlotsUsed, "Switch1Dev1Card2",
         rig::Batch().remove("Switch1Dev1Card2"), Change::kRemoved},
    };
    for (const auto& [what, follower, tag, moved, move, news] : cases) {
        SCOPED_TRACE(what);
        sink().take();
        startLab();
        const ItemId item = id(follower), other = id(moved);
        itemIds();
        const PropertyValue shown = expert().properties(item).orThrow().value(tag);
        std::optional<AllocationFault> fault;
        {
            // The look's last call. The cache is told of the look next, and cannot note the first of what it
            // hears, so that its next update builds every item anew.
            const CallHook looked("releaseSession", [&, tester = GetCurrentThreadId()] {
                if (GetCurrentThreadId() != tester && !fault) fault.emplace(1);
            });
            move.commit();
            ASSERT_TRUE(hears(news, other));
        }
        ASSERT_TRUE(fault->fired());
        fault.reset();
        // The framework's next request, whatever it asks, while it holds the item as it read it before.
        itemIds();
        EXPECT_TRUE(hears(Change::kChanged, item));
        const PropertyValue stored = expert().properties(item).orThrow().value(tag);
        EXPECT_NE(stored, shown);
        EXPECT_EQ(listed(item).value(tag), stored);
        stop();
    }
}

TEST_F(StayingRight, ACarrierFollowsTheDeviceThatItNamesOutAndBackIn) {
    startRig(labWith({"Qub1", "Dev2"}));
    const ItemId carrier = id("Qub1"), device = id("Dev2");
    const nlohmann::json lab = nlohmann::json::parse(std::ifstream(rig::labPath()));
    itemIds();
    ASSERT_EQ(expert().properties(carrier).orThrow().value(kParentName), PropertyValue(device));

    // The device goes, and the carrier comes back naming it.
    sink().take();
    rig::remove("Dev2");
    ASSERT_TRUE(hears(Change::kRemoved, device));
    rig::Batch().remove("Qub1").add("Qub1", lab.at("objects").at("Qub1").dump()).commit();
    ASSERT_TRUE(hears(Change::kAdded, carrier));
    EXPECT_NE(expert().properties(carrier).orThrow().value(kParentName), PropertyValue(device));

    sink().take();
    rig::add("Dev2", lab.at("objects").at("Dev2").dump());
    ASSERT_TRUE(hears(Change::kAdded, device));
    EXPECT_EQ(expert().properties(carrier).orThrow().value(kParentName), PropertyValue(device));
    EXPECT_TRUE(hears(Change::kChanged, carrier));
    EXPECT_EQ(listed(carrier).value(kParentName), PropertyValue(device));
}

#ifndef _WIN32
TEST_F(StayingRight, AnObjectThatCameBackWhileMemoryRanShortIsBuiltAnew) {
    constexpr DWORD kMoreThanASecond = 1100;
    // The object comes back as one that the instrument layer simulates no longer. Every allocation from
    // the storage's note of the removal on fails in turn, until the batch has none left to fail.
    const std::string simulated = R"({"objects": {"SimPxi": {"simulated": true}}})";
    for (std::size_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        sink().take();
        startRig(labWith({"SimPxi"}));
        const ItemId item = id("SimPxi");
        itemIds();
        ASSERT_EQ(expert().properties(item).orThrow().value(kIsSimulated), PropertyValue(true));
        bool fired = false;
        {
            const rig::Batch batch = rig::Batch().remove("SimPxi").add(
                "SimPxi", R"({"product": "Heron-410", "attributes": {"pxiChassis": 1, "pxiSlot": 3}})");
            const AllocationFault fault(nth);
            batch.commit();
            rig::waitForEvents();
            fired = fault.fired();
        }
        // What the fault left unbuilt is tried again a second later.
        standin::win32::moveClockOn(kMoreThanASecond);
        itemIds();
        settle();
        EXPECT_EQ(expert().properties(item).orThrow().value(kIsSimulated), PropertyValue(false));
        EXPECT_EQ(listed(item).value(kIsSimulated), PropertyValue(false));
        stop();
        if (!fired) break;
    }
}
#endif

/// Loses, for lack of memory, the cache's note of the next look's news, so that a listing stands in for it.
struct LostNote {
    std::mutex mutex;
    std::optional<AllocationFault> fault;
    const CallHook hook{"releaseSession", [this, tester = GetCurrentThreadId()] {
                            const std::scoped_lock lock(mutex);
                            if (GetCurrentThreadId() != tester && !fault) fault.emplace(1);
                        }};
};

// The framework hears "changed" and reads the item, whose rebuild fails, once or for good, so that the old
// one stays: it reads anew what moved.
TEST_F(StayingRight, AChangedItemWhoseRebuildFailsAfterTheCacheLostItsNoteShowsTheChange) {
    for (const bool always : {false, true}) {
        for (const char* call : {"getClassIDForObject", "getProductNumberForAPI"}) {
            SCOPED_TRACE(testing::Message() << call << (always ? " for good" : " once"));
            sink().take();
            startRig(labWith({"UsbDev"}));
            const ItemId item = id("UsbDev");
            itemIds();
            ASSERT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"UsbDev"));
            {
                LostNote lost;
                rig::rename("UsbDev", "Renamed");
                ASSERT_TRUE(hears(Change::kChanged, item));
                const std::scoped_lock lock(lost.mutex);
                ASSERT_TRUE(lost.fault && lost.fault->fired());
                lost.fault.reset();
            }
            const CallFault fault({.call = call, .always = always});
            EXPECT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"Renamed"));
            EXPECT_EQ(listed(item).value(kName), PropertyValue(L"Renamed"));
            EXPECT_TRUE(fault.fired());
            stop();
        }
    }
}

}  // namespace
}  // namespace host
