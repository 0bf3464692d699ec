// What the expert does by itself after one driver call or one allocation has failed: nothing that the
// framework was promised is lost, and nothing that it has heard of is taken away without cause.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/qzqtafu/ChangeFeed.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/TestWork.h"
#include "standin/win32/Clock.h"
#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::AllocationFault, standin::CallFault, standin::CallHook, standin::TestWork;
using testing::Contains, testing::ElementsAre, testing::Not;
namespace rig = standin::rig;

constexpr std::uint32_t kProductClass = 0x2001000, kIsSimulated = 0x1009000, kName = 0x101F000;
constexpr std::uint32_t kObjectGuid = 0x1022000, kItemId = 0x101D000, kProductName = 0x1006000;
constexpr std::uint32_t kPoweredSensorCount = 0x203D000, kCable = 0x1043000, kCableDevices = 9543;
constexpr std::uint32_t kVendorNumber = 0x1003000, kProductNumber = 0x1005000, kSlot = 0x100B000;
constexpr std::uint32_t kRoutingLibrary = 0x16002000;

/// An allocation fault that one thread arms and another disarms.
class LaterFault {
public:
    void arm(bool always, std::size_t nth = 1) {
        const std::scoped_lock lock(mutex_);
        if (!fault_) fault_.emplace(nth, always);
    }

    void disarm() {
        const std::scoped_lock lock(mutex_);
        firedBefore_ = fired(lock);
        fault_.reset();
    }

    bool fired() {
        const std::scoped_lock lock(mutex_);
        return fired(lock);
    }

private:
    bool fired(const std::scoped_lock<std::mutex>& /*held*/) const {
        return firedBefore_ || (fault_ && fault_->fired());
    }

    std::mutex mutex_;  ///< Guards the two below.
    std::optional<AllocationFault> fault_;
    bool firedBefore_ = false;
};

/// Hands each notification to the fixture's sink as work of the test, which a fault spares, and then runs
/// `afterwards` on the module's thread. `before` runs on that thread before the sink hears it.
class Relay final : public standin::com::Object<IqvSysNotificationHandler> {
public:
    Relay(Sink& sink, std::function<void(Change)> afterwards, std::function<void(Change)> before = {})
        : sink_(sink), afterwards_(std::move(afterwards)), before_(std::move(before)) {}

    HRESULT STDMETHODCALLTYPE Notify(void* context, ULONG kind, IqvSysEnumStringList* names) override {
        if (before_) before_(Change{kind});
        {
            const TestWork ownWork;
            sink_.Notify(context, kind, names);
        }
        if (afterwards_) afterwards_(Change{kind});
        return S_OK;
    }

private:
    Sink& sink_;
    std::function<void(Change)> afterwards_, before_;
};

/// Hears each event of the storage just before the module does, for it subscribes first.
class EventWatch final : private standin::ChangeListener {
public:
    explicit EventWatch(std::function<void()> onRemoved) : onRemoved_(std::move(onRemoved)) {
        if (!standin::subscribeToChanges(*this)) throw std::bad_alloc();
    }
    ~EventWatch() { standin::unsubscribeFromChanges(*this); }

    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

private:
    void onBatchBegin() noexcept override {}
    void onAdded(const tSSGUID&, const tSSGUID&) noexcept override {}
    void onModified(const tSSGUID&, const tSSGUID&) noexcept override {}
    void onRemoved(const tSSGUID&, const tSSGUID&) noexcept override { onRemoved_(); }
    void onBatchEnd() noexcept override {}

    std::function<void()> onRemoved_;
};

class Recovery : public SystemTest {
protected:
    /// Sends the notifications through a relay from now on.
    void relayThrough(std::function<void(Change)> afterwards, std::function<void(Change)> before = {}) {
        const auto relay = standin::com::make<Relay>(sink(), std::move(afterwards), std::move(before));
        standin::com::check(expert().setSink(relay.get()).code, "SetNotificationHandler");
    }

    std::vector<ItemId> itemIds() { return expert().itemIds().orThrow(); }

    /// The item's bag as GetAllItemProperties hands it out.
    Bag listed(const ItemId& item) {
        for (Bag& bag : expert().allProperties().orThrow()) {
            if (bag.value(kItemId) == PropertyValue(item)) return bag;
        }
        return {};
    }
};

/// Runs `action` on the first call of this name that a thread of the module makes.
CallHook onWorker(const char* call, std::function<void()> action) {
    const auto done = std::make_shared<std::atomic<bool>>(false);
    return CallHook(call, [action = std::move(action), done, tester = GetCurrentThreadId()] {
        if (GetCurrentThreadId() != tester && !done->exchange(true)) action();
    });
}

TEST_F(Recovery, ARefreshThatIsPendingIsAlwaysAnnounced) {
    // The update throws; or memory runs out on the worker, for the update and for the notification alike.
    for (const bool memoryStaysShort : {false, true}) {
        SCOPED_TRACE(memoryStaysShort ? "memory stays short" : "the update throws");
        sink().take();
        startLab();
        const ItemId device = id("UsbDev");
        relayThrough({});
        LaterFault fault;
        {
            const CallHook update = onWorker("openReader", [&] { fault.arm(memoryStaysShort); });
            // The worker may run short before the answer has come back.
            const TestWork ownWork;
            EXPECT_THAT(expert().propertiesForTags(device, {kPoweredSensorCount}, true),
                        Answers(QVSYS_E_REFRESH_PENDING));
            EXPECT_TRUE(sink().waitFor(Change::kChanged, device));
        }
        EXPECT_TRUE(fault.fired());
        fault.disarm();
        stop();
    }
}

TEST_F(Recovery, AnItemThatCouldNotBeBuiltComesInByItselfAsAnAddition) {
    startLab();
    std::vector<ItemId> listed;
    {
        const CallFault fault({.call = "getClassIDForObject"});
        listed = itemIds();
    }
    std::vector<ItemId> missing;
    std::ranges::set_difference(servedIds(), listed, std::back_inserter(missing));
    ASSERT_EQ(missing.size(), 1U);

    // A request that lists nothing builds it, a second later, and the framework hears of it.
    letASecondPass();
    expert().properties(listed.front());
    ASSERT_TRUE(hears(Change::kAdded, missing.front()));
    EXPECT_EQ(itemIds(), servedIds());
    EXPECT_EQ(count(settle(), Change::kChanged, missing.front()), 0);
}

// Counting the tries in each second needs a clock that the test moves, which only our own Win32 layer has.
#ifndef _WIN32
TEST_F(Recovery, AnObjectThatCannotBecomeAnItemIsTriedAgainOncePerSecond) {
    startRig(labWith({"Dev2", "UsbDev"}));
    const CallFault fault({.call = "getClassIDForObject", .always = true});
    const CallHook attempts("getClassIDForObject");
    for (std::size_t second = 1; second <= 3; ++second) {
        for (int request = 0; request < 3; ++request) EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));
        EXPECT_EQ(attempts.count(), 2 * second);
        letASecondPass();
    }
}

TEST_F(Recovery, OneBrokenItemCostsARequestForAnotherNothingAndIsTriedAgainOncePerSecond) {
    constexpr int kRequests = 20;
    constexpr std::int32_t kInternalError = -50150;
    const struct {
        const char* what;
        const char* firstFault;    ///< Fails once, as the first item is built; none for one built whole.
        const char* lastingFault;  ///< Fails from then on, whatever asks.
        std::int32_t status = 0;   ///< What it fails with; 0 for the call's usual failure.
        const char* patch = "{}";  ///< To the lab, so that only the broken item makes the lasting call.
    } kBroken[] = {
        {"built short", "getProductNumberForAPI", "getProductNumberForAPI"},
        {"not built", "getClassIDForObject", "getClassIDForObject"},
        {"unreadable", "getClassIDForObject", "getStorageClassForObject"},
        // Only an object in an invalid state, here the broken one, has a status text to word.
        {"refreshed short", nullptr, "status2ToString", kInternalError,
         R"({"objects": {"UsbDev": {"invalidState": -229905}}})"},
    };
    for (const auto& [what, firstFault, lastingFault, status, patch] : kBroken) {
        SCOPED_TRACE(what);
        startRig(labWith({"Dev2", "UsbDev"}, patch));
        const ItemId broken = servedIds().front(), healthy = servedIds().back();
        if (firstFault) {
            const CallFault once({.call = firstFault});
            itemIds();
            ASSERT_TRUE(once.fired());
        } else {
            itemIds();
        }
        {
            const CallFault forGood({.call = lastingFault, .status = status, .always = true});
            // Each is read once, as a first request reads any item.
            expert().properties(healthy).orThrow();
            expert().properties(broken);
            if (!firstFault) {
                // A read that failed is made again at the next request, for the fault may have passed.
                const CallHook again("openReader");
                expert().properties(healthy).orThrow();
                ASSERT_TRUE(forGood.fired());
                EXPECT_GT(again.count(), 0U);
            }
            // Every try, as every read of the storage, opens a reader.
            const CallHook reads("openReader");
            for (int request = 0; request < kRequests; ++request) expert().properties(healthy).orThrow();
            EXPECT_EQ(reads.count(), 0U);

            // However many requests come, for either item, one a second tries it again.
            std::size_t before = 0;
            for (int second = 1; second <= 2; ++second) {
                letASecondPass();
                expert().properties(healthy).orThrow();
                const std::size_t tried = reads.count();
                EXPECT_GT(tried, before);
                for (int request = 0; request < kRequests; ++request) {
                    expert().properties(request % 2 == 0 ? healthy : broken);
                }
                EXPECT_EQ(reads.count(), tried);
                before = tried;
            }
        }
        letASecondPass();
        EXPECT_THAT(expert().properties(broken), Answers(S_OK));
        stop();
    }
}

#endif

TEST_F(Recovery, AChangeOfAnotherObjectDoesNotTryABrokenItemAgainBeforeItsSecond) {
    const struct {
        const char* what;
        const char* fault;  ///< Fails once as the first item is built, and then whenever it is tried.
    } kBroken[] = {{"built short", "getProductNumberForAPI"}, {"not built", "getClassIDForObject"}};
    for (const auto& [what, fault] : kBroken) {
        SCOPED_TRACE(what);
        startRig(labWith({"Dev2", "UsbDev"}));
        const ItemId broken = servedIds().front(), healthy = servedIds().back();
        const std::string healthyName = healthy == id("Dev2") ? "Dev2" : "UsbDev";
        {
            const CallFault once({.call = fault});
            itemIds();
            ASSERT_TRUE(once.fired());
        }
        for (int change = 0; change < 3; ++change) {
            // The storage tells of the change, and the next request brings the cache up to date with it.
            sink().take();
            if (change % 2 == 0) {
                rig::unplug(healthyName);
            } else {
                rig::plug(healthyName);
            }
            ASSERT_TRUE(hears(Change::kChanged, healthy));
            const CallFault forGood({.call = fault, .always = true});
            const CallHook tries(fault);
            expert().properties(healthy).orThrow();
            EXPECT_EQ(tries.count(), 0U) << "change " << change;
        }
        stop();
    }
}

// What it answers until its second has passed needs a clock that the test moves, which only our own Win32
// layer has.
#ifndef _WIN32
TEST_F(Recovery, AnAnnouncedItemWhoseFirstBuildFailsAnswersThatFailureAndIsHeardOfOnceBuilt) {
    startRig(labWith({"Dev2"}));
    itemIds();
    rig::add("Newcomer", R"({"product": "Finch-8"})");
    const ItemId added = id("Newcomer");
    ASSERT_TRUE(hears(Change::kAdded, added));
    sink().take();
    {
        // The read builds the item, and the build fails with a status of its own.
        constexpr std::int32_t kPasswordIncorrect = -200110;
        constexpr ULONG kItsHResult = 0x8004038E;
        const CallFault fault({.call = "getClassIDForObject", .status = kPasswordIncorrect});
        EXPECT_THAT(expert().properties(added), Answers(kItsHResult));
        ASSERT_TRUE(fault.fired());
        // So does a request that carries a text, until the item is tried again.
        const Reply reset = expert().reset(added);
        EXPECT_THAT(reset, Answers(kItsHResult));
        EXPECT_FALSE(reset.text.empty());
    }
    // The framework still holds it, and hears of it once it is built.
    letASecondPass();
    expert().properties(id("Dev2"));
    EXPECT_TRUE(hears(Change::kChanged, added));
    EXPECT_THAT(expert().properties(added), Answers(S_OK));
    EXPECT_EQ(count(settle(), Change::kAdded, added), 0);
}
#endif

// A framework that lists, reads, and from then on only waits for notifications hears of what a passing fault
// kept out or left short, with no request to set the try going.
TEST_F(Recovery, WhatAPassingFaultKeptOutOrLeftShortIsHeardOfWithNoFurtherRequest) {
    const struct {
        const char* what;
        std::vector<std::string> objects;
        /// Lets one build fail, once, and answers the item that it cost.
        std::function<ItemId()> failOnce;
        Change heard;
    } kCases[] = {
        {"kept out of the listing",
         {"Dev2", "UsbDev"},
         [this] {
             const CallFault fault({.call = "getClassIDForObject"});
             const std::vector<ItemId> listed = itemIds();
             std::vector<ItemId> missing;
             std::ranges::set_difference(servedIds(), listed, std::back_inserter(missing));
             EXPECT_TRUE(fault.fired());
             return missing.at(0);
         },
         Change::kAdded},
        {"announced, and answered with its failure",
         {"Dev2"},
         [this] {
             itemIds();
             rig::add("Newcomer", R"({"product": "Finch-8"})");
             const ItemId added = id("Newcomer");
             EXPECT_TRUE(hears(Change::kAdded, added));
             const CallFault fault({.call = "getClassIDForObject"});
             EXPECT_FALSE(expert().properties(added).succeeded());
             EXPECT_TRUE(fault.fired());
             return added;
         },
         Change::kChanged},
        {"built short",
         {"UsbDev"},
         [this] {
             const CallFault fault({.call = "getProductNumberForAPI"});
             itemIds();
             expert().properties(id("UsbDev")).orThrow();
             EXPECT_TRUE(fault.fired());
             return id("UsbDev");
         },
         Change::kChanged},
    };
    for (const auto& [what, objects, failOnce, heard] : kCases) {
        SCOPED_TRACE(what);
        startRig(labWith(objects));
        const ItemId item = failOnce();
        sink().take();
        letASecondPass();
        EXPECT_TRUE(hears(heard, item));
        EXPECT_THAT(expert().properties(item), Answers(S_OK));
        stop();
    }
}

#ifndef _WIN32
TEST_F(Recovery, AnItemBrokenForGoodIsTriedOncePerSecondWithNoRequestAndNothingWakesForHealthyOnes) {
    {
        // Nothing is to be tried again, so nothing is started to try it, however long the framework waits:
        // the module's only threads are its two workers, which may begin to run only after the start.
        constexpr std::size_t kWorkers = 2;
        Calls started("ThreadStart");
        startRig(labWith({"Dev2", "UsbDev"}));
        itemIds();
        expert().properties(id("Dev2")).orThrow();
        letASecondPass();
        expert().properties(id("UsbDev")).orThrow();
        ASSERT_TRUE(started.awaitCount(kWorkers));
        EXPECT_EQ(started.count(), kWorkers);
        stop();
    }

    startRig(labWith({"Dev2", "UsbDev"}));
    {
        const CallFault once({.call = "getClassIDForObject"});
        itemIds();
        ASSERT_TRUE(once.fired());
    }
    const CallFault forGood({.call = "getClassIDForObject", .always = true});
    const ULONGLONG from = GetTickCount64();
    Calls tries("getClassIDForObject");
    // The framework makes no request: the module tries by itself, again and again, and once a second.
    ASSERT_TRUE(tries.awaitCount(2));
    EXPECT_LE(tries.count(), 1 + (GetTickCount64() - from) / 1000);
}
#endif

/// A value that an item reads only as it is built, and the call that reads it.
struct tBuiltValue {
    const char* call;
    std::size_t nth;                   ///< Which of the item's calls of that name reads it.
    std::vector<std::string> objects;  ///< The item is the first one's.
    std::uint32_t tag;
    PropertyValue value;
};

const tBuiltValue kBuiltValues[] = {
    {"getClassU32Attribute", 1, {"UsbDev"}, kVendorNumber, 0x4A17U},
    {"getProductNumberForAPI", 1, {"UsbDev"}, kProductNumber, 0x7021U},
    {"isSimulated", 1, {"SimPxi"}, kIsSimulated, true},
    {"getAttributeU32", 1, {"Qub1Mod7", "Qub1", "Dev2"}, kSlot, 7},
    {"getClassStringAttribute", 5, {"UsbDev"}, kRoutingLibrary, L"wrenrouteu"},
};

TEST_F(Recovery, AnItemBuiltWhileAReadFailedIsBuiltAgainAndAnnounced) {
    for (const auto& [call, nth, objects, tag, value] : kBuiltValues) {
        SCOPED_TRACE(call);
        sink().take();
        startRig(labWith(objects));
        const ItemId item = id(objects.front());
        {
            const CallFault fault({.call = call, .nth = nth});
            itemIds();
            ASSERT_TRUE(fault.fired());
        }
        letASecondPass();
        EXPECT_EQ(expert().properties(item).orThrow().value(tag), value);
        EXPECT_EQ(listed(item).value(tag), value);
        EXPECT_EQ(count(settle(), Change::kChanged, item), 1);
        stop();
    }
}

// Counting the tries in each second needs a clock that the test moves, which only our own Win32 layer has.
#ifndef _WIN32
TEST_F(Recovery, AnItemBuiltWhileAReadKeepsFailingIsBuiltAgainOncePerSecondAndAnnouncedOnceRight) {
    startRig(labWith({"SimPxi"}));
    const ItemId item = id("SimPxi");
    const CallHook builds("getClassIDForObject");
    {
        const CallFault fault({.call = "isSimulated", .always = true});
        itemIds();
        EXPECT_EQ(builds.count(), 1U);
        for (std::size_t second = 1; second <= 2; ++second) {
            letASecondPass();
            for (int request = 1; request <= 3; ++request) {
                EXPECT_EQ(expert().properties(item).orThrow().value(kIsSimulated), PropertyValue(false));
            }
            EXPECT_EQ(builds.count(), 1 + second);
        }
    }
    letASecondPass();
    EXPECT_EQ(expert().properties(item).orThrow().value(kIsSimulated), PropertyValue(true));
    EXPECT_EQ(listed(item).value(kIsSimulated), PropertyValue(true));
    EXPECT_EQ(builds.count(), 4U);
    // Nothing was announced while it kept failing.
    EXPECT_EQ(count(settle(), Change::kChanged, item), 1);
}
#endif

TEST_F(Recovery, AnItemBuiltAgainShowsTheValuesThatAreReadOnRequest) {
    startRig(labWith({"UsbDev"}));
    const ItemId item = id("UsbDev");
    Bag read;
    {
        // The first request builds the item short, and reads its sensors from the device.
        const CallFault fault({.call = "getClassU32Attribute"});
        read = expert().propertiesForTags(item, {kPoweredSensorCount}).orThrow();
        ASSERT_TRUE(fault.fired());
    }
    ASSERT_TRUE(read.has(kPoweredSensorCount));
    letASecondPass();
    const Bag rebuilt = expert().properties(item).orThrow();
    EXPECT_EQ(rebuilt.value(kVendorNumber), PropertyValue(0x4A17U));
    ASSERT_TRUE(rebuilt.has(kPoweredSensorCount));
    EXPECT_EQ(rebuilt.value(kPoweredSensorCount), read.value(kPoweredSensorCount));
}

TEST_F(Recovery, AnItemBuiltAgainIsAnnouncedOnlyIfItShowsOtherValues) {
    startRig(labWith({"UsbDev"}));
    const ItemId item = id("UsbDev");
    const CallHook builds("getClassIDForObject");
    {
        // A flag whose default is the product's own.
        const CallFault fault({.call = "getClassBoolAttribute"});
        itemIds();
        ASSERT_TRUE(fault.fired());
    }
    letASecondPass();
    expert().properties(item).orThrow();
    EXPECT_EQ(builds.count(), 2U);
    EXPECT_EQ(count(settle(), Change::kChanged, item), 0);
}

TEST_F(Recovery, AValueThatARefreshCouldNotReadIsReadAgainAtTheNextRequest) {
    startRig(labWith({"UsbDev"}));
    const ItemId item = id("UsbDev");
    itemIds();
    const CallHook reads("getName");
    {
        const CallFault fault({.call = "getName"});
        // The answer of the request whose read failed carries the default, for there was no value before.
        EXPECT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L""));
        EXPECT_EQ(reads.count(), 1U);
    }
    EXPECT_EQ(expert().properties(item).orThrow().value(kName), PropertyValue(L"UsbDev"));
    EXPECT_EQ(reads.count(), 2U);
    {
        const CallFault fault({.call = "getName"});
        expert().properties(item).orThrow();
    }
    EXPECT_EQ(listed(item).value(kName), PropertyValue(L"UsbDev"));
    // The framework was given the default, and hears once that the item changed.
    EXPECT_EQ(count(settle(), Change::kChanged, item), 1);
}

TEST_F(Recovery, APresenceThatARefreshCouldNotTellIsReadAgainAtTheNextRequest) {
    constexpr std::uint32_t kPresence = 0x1024000;
    constexpr std::int32_t kPresentButNotReady = -2;
    startRig(labWith({"UsbDev"}, R"({"objects": {"UsbDev": {"attributes": {"ready": false}}}})"));
    const ItemId item = id("UsbDev");
    itemIds();
    {
        const CallFault fault({.call = "getAttributeBool"});
        expert().properties(item).orThrow();
        ASSERT_TRUE(fault.fired());
    }
    EXPECT_EQ(expert().properties(item).orThrow().value(kPresence), PropertyValue(kPresentButNotReady));
    EXPECT_EQ(listed(item).value(kPresence), PropertyValue(kPresentButNotReady));
}

TEST_F(Recovery, ALinkWidthThatTheDeviceTreeCouldNotBeSearchedForIsReadAgainAtTheNextRequest) {
    // The board's node is the rig's only one, and it cannot be looked at during one request: the tree has not
    // said that it lacks the board.
    constexpr std::uint32_t kLinkWidth = 0x1030000;
    constexpr std::int32_t kUnknown = -1;
    startRig(labWith({"Dev2"}));
    const ItemId board = id("Dev2");
    itemIds();
    {
        const CallFault fault({.call = "getNode", .always = true});
        EXPECT_EQ(expert().properties(board).orThrow().value(kLinkWidth), PropertyValue(kUnknown));
        ASSERT_TRUE(fault.fired());
    }
    EXPECT_EQ(expert().properties(board).orThrow().value(kLinkWidth), PropertyValue(std::int32_t{7}));
    EXPECT_EQ(listed(board).value(kLinkWidth), PropertyValue(std::int32_t{7}));
}

TEST_F(Recovery, AFirmwareSessionOutlastsTheRebuildOfItsItem) {
    startRig(labWith({"UsbDev"}));
    const ItemId item = id("UsbDev");
    std::wstring session;
    {
        const CallFault fault({.call = "getClassU32Attribute", .always = true});
        itemIds();
        session = expert().beginFirmware(item).orThrow();
    }
    EXPECT_THAT(expert().writeFirmware(item, session, L"main.bin", {1, 2, 4}), Answers(S_OK));
    // Its first operation has closed the session.
    letASecondPass();
    EXPECT_EQ(expert().properties(item).orThrow().value(kVendorNumber), PropertyValue(0x4A17U));
}

TEST_F(Recovery, AValueThatIsNotThereIsNotReadAgainAtEachRequest) {
    const struct {
        const char* object;
        const char* patch;  ///< What the object lacks.
    } kLacking[] = {
        {"Dev2", R"({"objects": {"Dev2": {"device": {"tree": {"12": null}}}}})"},
        {"Qub1", R"({"objects": {"Qub1": {"attributes": {"qubConnection": "Nobody"}}}})"},
        // A board that the device tree does not know, and a value stored with another type.
        {"Dev2", R"({"objects": {"Dev2": {"device": {"tree": null}}}})"},
        {"UsbDev", R"({"objects": {"UsbDev": {"attributes": {"ready": {"i32": 1}}}}})"},
    };
    for (const auto& [object, patch] : kLacking) {
        SCOPED_TRACE(object);
        sink().take();
        startRig(labWith({object, "Dev2"}, patch));
        const ItemId item = id(object);
        itemIds();
        const Properties first = listed(item).values();
        const CallHook refreshes("isInInvalidState");
        EXPECT_EQ(expert().properties(item).orThrow().values(), first);
        EXPECT_EQ(listed(item).values(), first);
        EXPECT_EQ(refreshes.count(), 0U);
        // Until the storage reports the object changed.
        rig::unplug(object);
        ASSERT_TRUE(hears(Change::kChanged, item));
        expert().properties(item).orThrow();
        EXPECT_EQ(refreshes.count(), 1U);
        stop();
    }
}

TEST_F(Recovery, AReportThatCannotBeRecordedKeepsTheItemsThatAreStillServed) {
    startLab();
    itemIds();
    const ItemId device = id("UsbDev");
    const std::wstring session = expert().beginFirmware(device).orThrow();
    LaterFault fault;
    {
        // The observation's last call; the report goes to the cache next.
        const CallHook observed = onWorker("releaseSession", [&] { fault.arm(false); });
        rig::Batch().remove("Onboard").add("Newcomer", R"({"product": "Finch-8"})").commit();
        ASSERT_TRUE(hears(Change::kAdded, id("Newcomer")));
    }
    EXPECT_TRUE(fault.fired());
    fault.disarm();

    EXPECT_EQ(itemIds(), servedIds());
    EXPECT_THAT(expert().endFirmware(device, session), Answers(S_OK));
}

TEST_F(Recovery, AnEventThatCannotBeReadOrNotedIsMadeUpFor) {
    // Each makes a change to one object, and answers its identifier.
    const struct {
        const char* what;
        const char* failedCall;  ///< Null for the allocation that notes the event.
        std::function<ItemId()> change;
        Change expected;
    } cases[] = {
        {"an addition", "GetID",
         [] {
             rig::add("Newcomer", R"({"product": "Finch-8"})");
             return rig::idOf("Newcomer");
         },
         Change::kAdded},
        {"a modification", "GetClass",
         [] {
             rig::unplug("UsbDev");
             return rig::idOf("UsbDev");
         },
         Change::kChanged},
        {"a removal", nullptr,
         [] {
             const ItemId gone = rig::idOf("Onboard");
             rig::remove("Onboard");
             return gone;
         },
         Change::kRemoved},
    };
    for (const auto& [what, failedCall, change, expected] : cases) {
        SCOPED_TRACE(what);
        sink().take();
        rig::loadLab();
        LaterFault fault;
        std::optional<EventWatch> watch(std::in_place, [&] {
            if (!failedCall) fault.arm(false);
        });
        start();
        itemIds();
        ItemId item;
        {
            std::optional<CallFault> unread;
            if (failedCall) unread.emplace(CallFault::Plan{.call = failedCall});
            item = change();
            rig::waitForEvents();
            EXPECT_TRUE(unread ? unread->fired() : fault.fired());
            fault.disarm();
        }
        EXPECT_TRUE(hears(expected, item));
        EXPECT_EQ(itemIds(), servedIds());
        watch.reset();
        stop();
    }
}

TEST_F(Recovery, ANotificationThatCannotBeBuiltIsDeliveredLaterInOrderAndOnce) {
    startLab();
    itemIds();
    const ItemId removed = id("Onboard");
    LaterFault fault;
    // The list of names of the next notification is the next allocation.
    relayThrough([&](Change change) {
        if (change == Change::kRemoved) fault.arm(false);
    });
    rig::Batch().remove("Onboard").add("Newcomer", R"({"product": "Finch-8"})").commit();
    const ItemId added = id("Newcomer");
    {
        // The worker may fail the allocation at any time from now on.
        const TestWork ownWork;
        ASSERT_TRUE(sink().waitFor(Change::kRemoved, removed));
        // A request that lists nothing, so that the framework can have the new item only by hearing of it.
        expert().properties(id("UsbDev"));
        ASSERT_TRUE(sink().waitFor(Change::kAdded, added));
    }
    EXPECT_TRUE(fault.fired());
    fault.disarm();
    EXPECT_EQ(itemIds(), servedIds());

    Notifications heard = settle();
    std::erase_if(heard, [](const Notification& told) { return told.change == Change::kChanged; });
    EXPECT_THAT(
        heard, ElementsAre(Notification{Change::kRemoved, {removed}}, Notification{Change::kAdded, {added}}));
}

TEST_F(Recovery, ALookThatRunsOutOfMemoryWhileItTellsLeavesNothingUnheard) {
    // Each allocation after the look has read the storage fails in turn, until none is left in that look.
    for (std::size_t nth = 1;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        sink().take();
        startLab();
        itemIds();
        relayThrough({});
        const ItemId removed = id("Onboard");
        LaterFault fault;
        std::promise<void> ending, marked, disarmed;
        std::atomic<int> looks = 0;
        const CallHook arming("releaseSession", [&, tester = GetCurrentThreadId()] {
            if (GetCurrentThreadId() == tester || looks++ != 0) return;
            ending.set_value();
            marked.get_future().wait();
            fault.arm(false, nth);
        });
        const CallHook disarming("getSession", [&, tester = GetCurrentThreadId()] {
            if (GetCurrentThreadId() == tester || looks != 1) return;
            fault.disarm();
            looks = 2;
            disarmed.set_value();
        });
        rig::Batch().remove("Onboard").add("Newcomer", R"({"product": "Finch-8"})").commit();
        const ItemId added = id("Newcomer");
        {
            const TestWork ownWork;
            ending.get_future().wait();
            // The next look, which begins once that one has ended, has this to look at too.
            rig::add("Marker", R"({"product": "Wren-21", "present": false})");
            rig::waitForEvents();
            marked.set_value();
            disarmed.get_future().wait();
        }
        if (!fault.fired()) {
            stop();
            break;
        }
        EXPECT_TRUE(hears(Change::kAdded, id("Marker")));
        const Notifications heard = sink().take();
        EXPECT_EQ(count(heard, Change::kRemoved, removed), 1);
        EXPECT_EQ(count(heard, Change::kAdded, added), 1);
        EXPECT_EQ(itemIds(), servedIds());
        stop();
    }
}

/// Creates an item named "Made", with `afterStoring` armed once the object is on its way into the storage.
Answer<Bag> createUnder(const Expert& expert, const CallFault::Plan& afterStoring) {
    std::optional<CallFault> fault;
    Answer<Bag> created;
    {
        const CallHook stored("synchronize", [&] { fault.emplace(afterStoring); });
        const Bag request{{kProductClass, std::bit_cast<GUID>(rig::classOf("Wren-21"))},
                          {kIsSimulated, true},
                          {kName, L"Made"}};
        created = expert.create(request);
    }
    EXPECT_TRUE(fault && fault->fired());
    return created;
}

TEST_F(Recovery, ACreationWhoseObjectIsStoredAnswersWithABagThatHandsTheItemOver) {
    // After the object is stored, it is not found again at once, or its item is not built. Until it is, the
    // bag names the item.
    const auto isWhole = [](const Bag& bag) { return bag.has(kProductName); };
    const auto namesTheItem = [](const Bag& bag) {
        return bag.values() == Properties{{kObjectGuid, std::bit_cast<GUID>(rig::guidOf("Made"))},
                                          {kItemId, id("Made")},
                                          {kName, L"Made"},
                                          {kProductClass, std::bit_cast<GUID>(rig::classOf("Wren-21"))}};
    };
    // A worker that observes the new object reads its class too, so that fault lasts for the whole creation.
    // Either bag hands the item over; of the item that the bag only names, the framework hears that it
    // changed once it is built. It hears of the addition only if a worker announced it before the creation
    // answered.
    const struct {
        CallFault::Plan fault;
        std::function<bool(const Bag&)> isAsExpected;
        bool builtLater;
    } cases[] = {{{.call = "getObjectGUIDFromName"}, isWhole, false},
                 {{.call = "getClassIDForObject", .always = true}, namesTheItem, true}};
    for (const auto& [fault, isAsExpected, builtLater] : cases) {
        SCOPED_TRACE(fault.call);
        sink().take();
        startLab();
        itemIds();
        {
            const Answer<Bag> created = createUnder(expert(), fault);
            EXPECT_THAT(created, Answers(S_OK));
            EXPECT_TRUE(created.value && isAsExpected(created.value));
        }
        // An item that a lasting fault kept from being built is tried again a second after its last try.
        letASecondPass();
        EXPECT_THAT(itemIds(), Contains(id("Made")));
        if (builtLater) {
            EXPECT_TRUE(hears(Change::kChanged, id("Made")));
        }
        EXPECT_TRUE(isWhole(expert().read(id("Made"))));
        EXPECT_LE(count(settle(), Change::kAdded, id("Made")), 1);
        stop();
    }
}

TEST_F(Recovery, ACreationWhoseObjectIsStoredButNeverFoundAgainFailsAndIsAnnounced) {
    startLab();
    itemIds();
    EXPECT_FALSE(createUnder(expert(), {.call = "getObjectGUIDFromName", .always = true}).succeeded());
    ASSERT_TRUE(rig::contains("Made"));
    EXPECT_TRUE(hears(Change::kAdded, id("Made")));
    EXPECT_THAT(itemIds(), Contains(id("Made")));
}

TEST_F(Recovery, ABoardThatCannotSayWhetherItTakesACableIsReportedWhenACableChanges) {
    startRig(labWith({"Dev2", "Cable1"},
                     R"({"objects": {"Cable1": {"attributes": {"cableDevices": ["Dev2"]}}}})"));
    itemIds();
    const ItemId board = id("Dev2");
    ASSERT_EQ(expert().properties(board).orThrow().get<std::wstring>(kCable), id("Cable1"));
    {
        const CallFault unread({.call = "getClassI32Attribute"});
        rig::setAttribute("Cable1", kCableDevices, "[]");
        ASSERT_TRUE(hears(Change::kChanged, board));
        EXPECT_TRUE(unread.fired());
    }
    EXPECT_EQ(expert().properties(board).orThrow().get<std::wstring>(kCable), L"");
}

TEST_F(Recovery, ACableRescanDoesNotRemoveWhatWasNeverAnItem) {
    startLab();
    ASSERT_THAT(itemIds(), Not(Contains(id("IviDev"))));
    rig::setAttribute("Cable1", kCableDevices, R"(["Dev1"])");
    ASSERT_TRUE(hears(Change::kChanged, id("Dev2")));
    EXPECT_EQ(count(settle(), Change::kRemoved, id("IviDev")), 0);
}

TEST_F(Recovery, AChangeThatAnItemCouldNotAnnounceIsAnnouncedAtTheNextRequest) {
    constexpr std::uint32_t kPresence = 0x1024000;
    startLab();
    itemIds();
    const ItemId chassis = id("NetChassis");
    LaterFault fault;
    {
        // The device's answers move the item's values, and from then on memory stays short: the item cannot
        // tell the framework.
        const CallHook answered("getNetworkDeviceReservationStatus", [&] { fault.arm(true); });
        expert().propertiesForTags(chassis, {kPresence});
    }
    EXPECT_TRUE(fault.fired());
    fault.disarm();
    sink().take();

    itemIds();
    EXPECT_TRUE(hears(Change::kChanged, chassis));
}

TEST_F(Recovery, AnEventWhileTheFirstListingBuildsIsJudgedByWhatTheListingReturns) {
    // The listing builds in the order of the identifiers, so the first is built first and the second next.
    const struct {
        const char* what;
        bool firstFails;  ///< Whether the build of the first item fails.
        std::function<void(rig::Batch&, const std::string& first, const std::string& second)> change;
        Change unheard;  ///< Of the item that the change is about, which the listing does not return.
        bool second;     ///< Whether that item is the second.
    } cases[] = {
        {"a modification of an item whose build fails", true,
         [](rig::Batch& batch, const std::string& first, const std::string&) {
             batch.rename(first, "Moved");
         },
         Change::kChanged, false},
        {"a removal of an item not yet built", false,
         [](rig::Batch& batch, const std::string&, const std::string& second) { batch.remove(second); },
         Change::kRemoved, true},
    };
    for (const auto& [what, firstFails, change, unheard, second] : cases) {
        SCOPED_TRACE(what);
        sink().take();
        startRig(labWith({"Dev2", "UsbDev", "Onboard"}));
        const std::map<ItemId, std::string> names = servedNames();
        const ItemId item = std::next(names.begin(), second ? 1 : 0)->first;
        std::optional<CallFault> fault;
        if (firstFails) fault.emplace(CallFault::Plan{.call = "getClassIDForObject"});
        std::vector<ItemId> listed;
        {
            // Its first reader lists the objects, the second builds the first item.
            const CallHook building = onTester("openReader", 2, [&] {
                rig::Batch batch;
                change(batch, names.begin()->second, std::next(names.begin())->second);
                batch.add("Early", R"({"product": "Wren-21", "present": false})").commit();
                EXPECT_TRUE(hears(Change::kAdded, id("Early")));
            });
            listed = itemIds();
        }
        EXPECT_THAT(listed, Not(Contains(item)));
        EXPECT_TRUE(!fault || fault->fired());
        fault.reset();
        // A request that lists nothing brings in what was served and could not be built, a second later.
        letASecondPass();
        expert().properties(id("Early"));
        const Notifications heard = settle();
        EXPECT_EQ(count(heard, unheard, item), 0);
        EXPECT_EQ(count(heard, Change::kAdded, item), firstFails ? 1 : 0);
        EXPECT_EQ(itemIds(), servedIds());
        stop();
    }
}

TEST_F(Recovery, AListingShowsNoObjectThatWentWhileItRan) {
    startRig(labWith({"Dev2", "UsbDev"}));
    itemIds();
    const std::map<ItemId, std::string> names = servedNames();
    const auto& [gone, goneName] = *names.begin();
    const std::string& stale = std::next(names.begin())->second;
    rig::unplug(stale);
    ASSERT_TRUE(hears(Change::kChanged, id(stale)));

    std::vector<Bag> bags;
    {
        // The listing has all its items, and refreshes the stale one, which comes second.
        const CallHook refreshing = onTester("openReader", 1, [&] {
            rig::remove(goneName);
            EXPECT_TRUE(hears(Change::kRemoved, gone));
        });
        bags = expert().allProperties().orThrow();
    }
    std::vector<ItemId> shown;
    for (const Bag& bag : bags) shown.push_back(bag.get<std::wstring>(kItemId));
    EXPECT_THAT(shown, ElementsAre(id(stale)));
    EXPECT_EQ(count(settle(), Change::kRemoved, gone), 1);
    EXPECT_EQ(itemIds(), servedIds());
}

TEST_F(Recovery, AListingWhileAnAdditionIsBeingHeardShowsTheItemWhichIsHeardOfOnce) {
    startLab();
    itemIds();
    std::promise<std::vector<ItemId>> listedMeanwhile;
    std::atomic<bool> held = false;
    // The framework lists its items on another thread just before it hears of the addition.
    relayThrough({}, [&](Change change) {
        if (change != Change::kAdded || held.exchange(true)) return;
        const TestWork ownWork;
        listedMeanwhile.set_value(itemIds());
    });
    rig::add("Newcomer", R"({"product": "Finch-8"})");
    const ItemId added = id("Newcomer");
    ASSERT_TRUE(hears(Change::kAdded, added));
    EXPECT_THAT(listedMeanwhile.get_future().get(), Contains(added));
    EXPECT_EQ(count(settle(), Change::kAdded, added), 1);
}

TEST_F(Recovery, WhatAListingHasReturnedIsNeitherAddedAgainNorLeftWhenItGoes) {
    // The first listing shows an object whose event is on its way; or a later one shows an item that the
    // first could not build, and whose object then goes.
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails ? "built by a later listing, then gone" : "listed before its event");
        sink().take();
        startRig(labWith({"Dev2", "UsbDev"}));
        ItemId item;
        std::vector<ItemId> listed;
        if (firstFails) {
            {
                const CallFault fault({.call = "getClassIDForObject"});
                listed = itemIds();
            }
            item = servedIds().front();
            ASSERT_THAT(listed, Not(Contains(item)));
        }
        HeldWorkers workers;
        if (!firstFails) {
            rig::add("Newcomer", R"({"product": "Finch-8"})");
            rig::waitForEvents();
            item = id("Newcomer");
        } else {
            letASecondPass();
        }
        ASSERT_THAT(itemIds(), Contains(item));
        if (firstFails) {
            rig::remove(servedNames().at(item));
            rig::waitForEvents();
        }
        workers.release();
        const Notifications heard = settle();
        EXPECT_EQ(count(heard, Change::kAdded, item), 0);
        EXPECT_EQ(count(heard, Change::kRemoved, item), firstFails ? 1 : 0);
        stop();
    }
}

TEST_F(Recovery, AnItemThatAnotherRequestReadsWhileTheFirstListingReadsIsHeld) {
    startRig(labWith({"Dev2", "UsbDev"}));
    const ItemId unbuilt = servedIds().front(), other = servedIds().back();
    // The listing opens eleven readers to build its items, the first of which it cannot build; the twelfth
    // reads the other for its bag.
    constexpr std::size_t kFirstReaderOfTheBags = 12;
    std::vector<Bag> bags;
    {
        // Meanwhile, a request builds the first.
        const CallFault fault({.call = "getClassIDForObject"});
        const CallHook reading = onTester("openReader", kFirstReaderOfTheBags, [&] {
            EXPECT_TRUE(fault.fired());
            letASecondPass();
            std::async(std::launch::async, [&] { expert().properties(unbuilt).orThrow(); }).get();
        });
        bags = expert().allProperties().orThrow();
    }
    ASSERT_EQ(bags.size(), 1U);
    EXPECT_EQ(bags.front().get<std::wstring>(kItemId), other);
    // That request's answer hands the item over, though the listing left it out: the framework hears of no
    // addition, and of what becomes of the item.
    EXPECT_EQ(count(settle(), Change::kAdded, unbuilt), 0);
    EXPECT_EQ(itemIds(), servedIds());
    rig::rename(servedNames().at(unbuilt), "Renamed");
    EXPECT_TRUE(hears(Change::kChanged, unbuilt));
}

TEST_F(Recovery, AFirstListingThatRunsOutOfMemoryHandsNothingOver) {
    const std::pair<const char*, std::function<bool(Expert&)>> listings[] = {
        {"properties", [](Expert& expert) { return expert.allProperties().succeeded(); }},
        {"names", [](Expert& expert) { return expert.itemIds().succeeded(); }},
    };
    for (const auto& [listing, list] : listings) {
        // Every allocation of the listing fails in turn, until it has none left to fail.
        for (std::size_t nth = 1;; ++nth) {
            SCOPED_TRACE(testing::Message() << listing << ", allocation " << nth);
            sink().take();
            startRig(labWith({"Dev2"}));
            const ItemId item = servedIds().front();
            bool listed = false;
            {
                const AllocationFault fault(nth);
                listed = list(expert());
                if (!fault.fired()) break;
            }
            if (listed) {
                stop();
                continue;
            }
            // The framework has nothing, and hears nothing of what it never had.
            rig::remove("Dev2");
            EXPECT_EQ(count(settle(), Change::kRemoved, item), 0);
            stop();
        }
        stop();
    }
}

TEST_F(Recovery, AChangeWhoseNoteRunsOutOfMemoryIsHeardOfAfterTheNextRequest) {
    startRig(labWith({"Dev2"}));
    const ItemId item = id("Dev2");
    itemIds();
    // Every allocation from the storage's note of the change on fails in turn, the task that it sets going
    // included, until the change has none left to fail.
    for (std::size_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        bool fired = false;
        {
            const AllocationFault fault(nth);
            nth % 2 == 1 ? rig::unplug("Dev2") : rig::plug("Dev2");
            rig::waitForEvents();
            fired = fault.fired();
        }
        if (!fired) break;
        itemIds();
        EXPECT_TRUE(hears(Change::kChanged, item));
        sink().take();
    }
}

TEST_F(Recovery, AnObjectThatCameAndWentBetweenTwoRequestsIsNotBuiltAgain) {
    startRig(labWith({"Dev2"}));
    itemIds();
    rig::add("Visitor", R"({"product": "Wren-21"})");
    const ItemId visitor = id("Visitor");
    ASSERT_TRUE(hears(Change::kAdded, visitor));
    rig::remove("Visitor");
    ASSERT_TRUE(hears(Change::kRemoved, visitor));
    // The cache hears of the addition and the removal only now.
    itemIds();
    const CallHook builds("getStorageClassForObject");
    for (int request = 0; request < 3; ++request) itemIds();
    EXPECT_EQ(builds.count(), 0U);
}

TEST_F(Recovery, ADeletedObjectWhoseLastCheckFailedIsNotBuiltAgain) {
    // The deletion's last read asks whether the object is still served. A first deletion counts the reads,
    // with the observations held, so that only the deletion reads the storage.
    std::size_t reads = 0;
    for (const bool checkFails : {false, true}) {
        SCOPED_TRACE(checkFails ? "the check fails" : "the reads are counted");
        startRig(labWith({"Dev2", "OldDev"}));
        itemIds();
        const ItemId deleted = id("OldDev");
        {
            std::optional<CallHook> counter;
            std::optional<CallFault> fault;
            if (checkFails) {
                fault.emplace(CallFault::Plan{.call = "getStorageClassForObject", .nth = reads});
            } else {
                counter.emplace("getStorageClassForObject");
            }
            const HeldWorkers workers;
            ASSERT_THAT(expert().remove(deleted), Answers(S_OK));
            if (counter) reads = counter->count();
            EXPECT_TRUE(!fault || fault->fired());
        }
        ASSERT_TRUE(hears(Change::kRemoved, deleted));
        // The cache tries the object once, since the storage could not say. What the requests read then is
        // counted; the observations may still be reading.
        itemIds();
        std::atomic<std::size_t> builds = 0;
        const CallHook counter("getStorageClassForObject", [&builds, tester = GetCurrentThreadId()] {
            if (GetCurrentThreadId() == tester) ++builds;
        });
        for (int request = 0; request < 3; ++request) itemIds();
        EXPECT_EQ(builds, 0U);
        stop();
    }
}

TEST_F(Recovery, WhatAnObservationPutsOffIsLookedAtAgainForARequestMadeWhileItRan) {
    startRig(labWith({"Dev2", "UsbDev"}));
    itemIds();
    std::promise<void> observing, requested;
    std::optional<CallFault> unreadable;
    {
        const CallHook held = onWorker("getSession", [&] {
            observing.set_value();
            requested.get_future().wait();
        });
        rig::unplug("UsbDev");
        observing.get_future().wait();
        expert().properties(id("Dev2"));
        // The observation under way cannot read the device, and no request follows.
        unreadable.emplace(CallFault::Plan{.call = "getStorageClassForObject"});
        requested.set_value();
    }
    EXPECT_TRUE(hears(Change::kChanged, id("UsbDev")));
    EXPECT_TRUE(unreadable->fired());
}

#ifndef _WIN32
/// Counts the looks that the module's threads take at the storage, each in a session of its own.
class Looks {
public:
    std::size_t count() {
        const std::scoped_lock lock(mutex_);
        return ended_;
    }

    /// Returns once no look that has begun is under way.
    void awaitLull() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ended_ == begun_; });
    }

    /// Answers whether that many end within a time that no working module needs.
    [[nodiscard]] bool awaitCount(std::size_t looks) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return ended_ >= looks; });
    }

private:
    CallHook counter(const char* call, std::size_t Looks::*counted) {
        return CallHook(call, [this, counted, tester = GetCurrentThreadId()] {
            if (GetCurrentThreadId() == tester) return;
            const std::scoped_lock lock(mutex_);
            ++(this->*counted);
            changed_.notify_all();
        });
    }

    std::mutex mutex_;  ///< Guards the counts.
    std::condition_variable changed_;
    std::size_t begun_ = 0, ended_ = 0;
    CallHook begin_ = counter("getSession", &Looks::begun_);
    CallHook end_ = counter("releaseSession", &Looks::ended_);
};

TEST_F(Recovery, AnObjectThatStaysUnreadableIsLookedAtAboutOncePerSecond) {
    constexpr DWORD kMoreThanASecond = 1100;
    constexpr int kRequests = 20;
    startRig(labWith({"Dev2", "UsbDev"}));
    itemIds();
    const ItemId device = id("UsbDev"), other = id("Dev2");
    Looks looks;
    {
        const CallFault unreadable({.call = "getStorageClassForObject", .always = true});
        rig::unplug("UsbDev");
        rig::waitForEvents();
        ASSERT_TRUE(looks.awaitCount(1));
        // The next request looks again at once, for the fault may have passed. Then it waits a while.
        expert().properties(other);
        ASSERT_TRUE(looks.awaitCount(2));
        for (int request = 1; request < kRequests; ++request) {
            expert().properties(other);
            looks.awaitLull();
        }
        EXPECT_EQ(looks.count(), 2U);
        standin::win32::moveClockOn(kMoreThanASecond);
        expert().properties(other);
        ASSERT_TRUE(looks.awaitCount(3));
    }
    standin::win32::moveClockOn(kMoreThanASecond);
    expert().properties(other);
    EXPECT_TRUE(hears(Change::kChanged, device));
}
#endif

}  // namespace
}  // namespace host
