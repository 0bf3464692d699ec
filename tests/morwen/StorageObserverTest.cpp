// The road from the storage's events to the cache and the framework, with the worker's tasks run by hand.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include <gmock/gmock.h>

#include "expkit/cache/ItemCache.h"
#include "morwen/CqvSysQuentaQvsNotifier.h"
#include "morwen/StorageRuntime.h"
#include "morwen/driver/Types.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/rig/Rig.h"
#include "tests/expkit/cache/Fakes.h"

namespace nQZMorwen100 {
namespace {

using expkit::test::Names;
using standin::CallFault, standin::CallHook;
using testing::IsEmpty;
namespace rig = standin::rig;

constexpr const char* kUsbDevice = R"({"product": "Wren-21"})";
constexpr const char* kBoardsChanged = "changed Dev1 Dev1Acc0 Dev2 OldDev PxiDev SimPxi SimPxiAcc0";

/// Loaded before the runtime is asked for, and unloaded after it has been given back.
struct Lab : rig::Scope {
    Lab() { rig::loadLab(); }
};

class StorageObserver : public testing::Test {
protected:
    StorageObserver() {
        factory_.beforeEnumerating = factory_.beforeCreating = [this] { factory_.stored = served(); };
        served();
        names_[rig::idOf("IviDev")] = "IviDev";
    }

    void TearDown() override {
        observer_.reset();
        EXPECT_EQ(rig::usage(), standin::Usage{});
    }

    Names served() {
        const standin::TestWork exempt;
        Names ids;
        for (const rig::Identity& object : rig::servedObjects()) {
            names_[object.id] = object.name;
            ids.push_back(object.id);
        }
        return ids;
    }

    /// The items that a listing would find; the framework has them from then on.
    Names request() {
        tKnownItems::tListing listing(known_);
        Names ids;
        cache_.update();
        cache_.getItemIds(ids);
        listing.deliver(ids);
        std::erase_if(ids, [](const ItemId& id) { return id.empty(); });
        return ids;
    }

    /// As a request by name finds the item, which the framework then holds.
    void readByName(const char* name) {
        const std::uint64_t since = known_.lookingUp();
        cache_.update();
        const ItemId id = rig::idOf(name);
        cache_.getItem(id);
        EXPECT_TRUE(known_.found(id, since));
        EXPECT_TRUE(known_.answered(id, since));
    }

    /// Lets everything run its course, and answers what the framework was told: "removed A, changed B C".
    std::string told() {
        rig::waitForEvents();
        queue_.runAll();
        served();
        std::string text;
        for (const auto& [kind, ids] : std::exchange(framework_.received, {})) {
            std::multiset<std::string> names;
            for (const ItemId& id : ids) names.insert(names_[id]);
            text += std::string(text.empty() ? "" : ", ") +
                    std::array{"added", "removed", "changed"}.at(kind - 1);
            for (const std::string& name : names) text += ' ' + name;
        }
        return text;
    }

    void recordRemoval(const char* name) {
        const GUID id = toGuid(rig::guidOf(name));
        observer_->OnObjectRemoved(nullptr, &id);
    }

    /// As the expert does once it has started: the reporter tells nothing before.
    tStorageNotifierPtr startReporting() {
        tStorageNotifierPtr observer = createStorageNotifier(reporter_);
        reporter_.start();
        return observer;
    }

    const Lab lab_;
    const tStorageRuntimeReference runtime_;
    std::map<ItemId, std::string> names_;
    expkit::test::FakeFactory factory_;
    expkit::test::FakeHandler framework_;
    tKnownItems known_{factory_, framework_};
    expkit::ItemCache cache_{known_};
    expkit::test::FakeQueue queue_;
    tChangeReporter reporter_{queue_, cache_, known_, framework_};
    tStorageNotifierPtr observer_ = startReporting();
};

TEST_F(StorageObserver, ABatchIsReportedAsRemovedThenAddedThenChanged) {
    request();
    rig::Batch()
        .unplug("Dev1")
        .rename("Dev1Acc0", "Clamp")
        .unplug("PxiDev")
        .unplug("SimPxi")
        .add("New", kUsbDevice)
        .unplug("New")
        .unplug("UsbDev")
        .remove("UsbDev")
        .commit();
    EXPECT_EQ(told(), "removed UsbDev, added New, changed Clamp Dev1 PxiDev SimPxi SimPxiAcc0");
    EXPECT_EQ(request(), served());
    EXPECT_TRUE(cache_.getItem(rig::idOf("SimPxiAcc0"))->markStale());
    EXPECT_FALSE(cache_.getItem(rig::idOf("Dev2"))->markStale());
}

TEST_F(StorageObserver, AnItemThatWasAnnouncedIsWithdrawnEvenIfNoRequestEverSawIt) {
    rig::add("New", kUsbDevice);
    EXPECT_EQ(told(), "added New");
    rig::remove("New");
    EXPECT_EQ(told(), "removed New");
}

// The framework reads the new item while its addition is being told, and the announcement fails. The
// framework holds the item all the same, and hears of its removal.
TEST_F(StorageObserver, AnItemReadWhileItsAdditionCouldNotBeToldIsStillWithdrawn) {
    request();
    rig::add("New", kUsbDevice);
    framework_.undeliverable = 1;
    framework_.refusing = [this] { readByName("New"); };
    EXPECT_EQ(told(), "");
    framework_.refusing = [] {};
    rig::remove("New");
    // Then the comparison that makes up for the lost announcement tells what the framework holds.
    EXPECT_THAT(told(), testing::StartsWith("removed New, changed "));
}

// A request finds the item, and its removal is told before the request hands the item over: the framework,
// which heard of its removal, is told that it does not exist rather than given it, and hears no more of it.
TEST_F(StorageObserver, AnItemFoundBeforeItsRemovalWasToldIsNotHandedOver) {
    known_.announceThrough(reporter_);
    request();
    const ItemId id = rig::idOf("UsbDev");
    const std::uint64_t since = known_.lookingUp();
    cache_.update();
    cache_.getItem(id);
    rig::remove("UsbDev");
    EXPECT_EQ(told(), "removed UsbDev");
    EXPECT_FALSE(known_.found(id, since));
    known_.abandoned(since);
    EXPECT_EQ(told(), "");
    EXPECT_FALSE(known_.contains(id));
}

// A creation expects its item, which a worker has built already; a request by name then finds it built. A
// later answer that it does not exist ends the holding, as for any item.
TEST_F(StorageObserver, AnExpectedItemFoundBuiltByARequestIsExpectedNoMore) {
    request();
    const ItemId id = rig::idOf("UsbDev");
    tKnownItems::tListing(known_).expect(id);
    readByName("UsbDev");
    EXPECT_THAT(known_.expected(), IsEmpty());
    known_.missing(id, known_.lookingUp());
    EXPECT_FALSE(known_.contains(id));
}

TEST_F(StorageObserver, AnItemThatTheCacheHasDroppedAlreadyIsStillWithdrawn) {
    request();
    cache_.itemRemoved(rig::idOf("UsbDev"));
    request();
    rig::remove("UsbDev");
    EXPECT_EQ(told(), "removed UsbDev");
}

TEST_F(StorageObserver, AnObjectThatIsBackIsRemovedAndThenAddedAfresh) {
    request();
    const auto before = cache_.getItem(rig::idOf("UsbDev"));
    rig::Batch().remove("UsbDev").add("UsbDev", kUsbDevice).commit();
    EXPECT_EQ(told(), "removed UsbDev, added UsbDev");
    EXPECT_EQ(request(), served());
    EXPECT_NE(cache_.getItem(rig::idOf("UsbDev")).operator->(), before.operator->());
}

TEST_F(StorageObserver, AnObjectThatCameAndWentIsNeverAnnounced) {
    rig::remove("IviDev");
    told();
    request();
    rig::add("New", kUsbDevice);
    served();
    rig::remove("New");
    EXPECT_EQ(told(), kBoardsChanged);
    EXPECT_EQ(request(), served());
}

TEST_F(StorageObserver, AnItemThatWasListedBeforeItsAdditionIsSeenIsChangedAndBuiltAgain) {
    rig::add("New", kUsbDevice);
    request();
    const expkit::SharedPtr<expkit::Item> listed = cache_.getItem(rig::idOf("New"));
    rig::unplug("New");
    EXPECT_EQ(told(), "changed New");
    request();
    EXPECT_NE(cache_.getItem(rig::idOf("New")).get(), listed.get());
}

TEST_F(StorageObserver, AChangedCableOrAVanishedStrangerChangesTheBoardsThatTakeCables) {
    request();
    // The simulated board takes a cable too, but the framework has never heard of it.
    rig::rename("Cable2", "Spare");
    EXPECT_EQ(told(), kBoardsChanged);
    rig::remove("IviDev");
    EXPECT_EQ(told(), kBoardsChanged);
    rig::remove("Spare");
    EXPECT_EQ(told(), kBoardsChanged);
}

TEST_F(StorageObserver, AnObjectIsAnItemOnlyWhileTheInstrumentLayerDoesNotSimulateIt) {
    request();
    rig::add("Hidden", R"({"product": "Wren-21", "simulated": true, "iviSimulated": true})");
    EXPECT_EQ(told(), "");
    rig::edit("Hidden", R"({"iviSimulated": false})");
    EXPECT_EQ(told(), "added Hidden");
    EXPECT_EQ(request(), served());
    rig::edit("Hidden", R"({"iviSimulated": true})");
    EXPECT_EQ(told(), "removed Hidden");
    EXPECT_EQ(request(), served());
}

TEST_F(StorageObserver, OnlyTheEndOfTheOutermostBatchPostsATask) {
    observer_->OnBatchEnd();
    recordRemoval("UsbDev");
    observer_->OnBatchBegin();
    observer_->OnBatchBegin();
    observer_->OnBatchEnd();
    EXPECT_THAT(queue_.tasks, IsEmpty());
    observer_->OnBatchEnd();
    EXPECT_EQ(queue_.tasks.size(), 1U);

    observer_->OnBatchBegin();
    observer_->OnBatchEnd();
    EXPECT_EQ(queue_.tasks.size(), 1U);
}

TEST_F(StorageObserver, AFailedReadTakesNoLiveItemAwayAndIsMadeUpForAtTheNextRequest) {
    request();
    rig::unplug("UsbDev");
    {
        const CallFault fault({.call = "isIVISimulated"});
        EXPECT_EQ(told(), "");
    }
    EXPECT_EQ(request(), served());
    reporter_.catchUp();
    EXPECT_EQ(told(), "changed UsbDev");
}

TEST_F(StorageObserver, WhatAFaultKeptFromBeingReportedGoesWithTheNextBatch) {
    request();
    std::size_t round = 0;
    const auto sweep = [&](auto arm) {
        for (std::size_t nth = 1;; ++nth) {
            const std::string coming = "New" + std::to_string(++round), going = "Old" + std::to_string(round);
            rig::add(going, kUsbDevice);
            told();
            request();
            rig::Batch()
                .add(coming, kUsbDevice)
                .remove(going)
                .rename(round % 2 ? "Cable2" : "Spare", round % 2 ? "Spare" : "Cable2")
                .commit();
            rig::waitForEvents();
            bool fired = false;
            {
                const auto fault = arm(nth);
                queue_.runAll();
                fired = fault.fired();
            }
            rig::rename(coming, coming + "_");
            const std::string news = told();
            ASSERT_THAT(news, testing::HasSubstr(going)) << nth;
            ASSERT_THAT(news, testing::HasSubstr("added " + coming)) << nth;
            ASSERT_EQ(request(), served()) << nth;
            rig::remove(coming + "_");
            if (!fired) return;
        }
    };
    sweep([](std::size_t nth) { return CallFault({.nth = nth}); });
    sweep([](std::size_t nth) { return standin::AllocationFault(nth); });
}

TEST_F(StorageObserver, AnEventThatCannotBeReadIsMadeUpForByLookingAtEveryItem) {
    request();
    {
        const CallFault noClass({.call = "GetClass"});
        rig::Batch().unplug("UsbDev").add("New", kUsbDevice).remove("Onboard").commit();
        rig::waitForEvents();
    }
    std::set<std::string> left;
    for (const ItemId& id : served()) left.insert(names_[id]);
    left.erase("New");
    std::string everyItem = "changed";
    for (const std::string& name : left) everyItem += ' ' + name;
    EXPECT_EQ(told(), "removed Onboard, added New, " + everyItem);
    EXPECT_EQ(request(), served());
}

TEST_F(StorageObserver, NeitherTheEventsNorTheirTaskWaitForAnUpdateOfTheCache) {
    expkit::test::Gate building;
    request();
    cache_.itemAdded(rig::idOf("Dev2"));
    factory_.beforeCreating = [&, first = true]() mutable {
        if (std::exchange(first, false)) building.pass();
    };
    std::jthread requesting([this] { cache_.update(); });
    building.awaitArrival();

    rig::remove("UsbDev");
    EXPECT_EQ(told(), "removed UsbDev");
    building.open();
    requesting.join();
    EXPECT_EQ(request(), served());
}

TEST_F(StorageObserver, OnlyTheCablesSubscriptionDecidesItsCreationAndItsReleaseUndoesWhatWasMade) {
    observer_.reset();
    const CallHook subscribed("Subscribe"), unsubscribed("Unsubscribe");
    {
        const CallFault third({.call = "Subscribe", .nth = 3});
        tStorageNotifierPtr observer = createStorageNotifier(reporter_);
        EXPECT_EQ(subscribed.count(), 7U);
        observer.reset();
        EXPECT_EQ(unsubscribed.count(), 6U);
    }
    const CallFault last({.call = "Subscribe", .nth = 7});
    EXPECT_THROW(createStorageNotifier(reporter_), HRESULT);
    EXPECT_EQ(unsubscribed.count(), 6U + 6U);
}

// Nothing would ever subscribe to the refused class, so the expert is better built anew. Only our own Win32
// layer can refuse it the thread.
#ifndef _WIN32
TEST_F(StorageObserver, WithoutAThreadToAskAgainARefusedClassFailsItsCreation) {
    observer_.reset();
    const CallHook unsubscribed("Unsubscribe");
    for (const char* call : {"CreateEventA", "_beginthreadex"}) {
        SCOPED_TRACE(call);
        const CallFault third({.call = "Subscribe", .nth = 3});
        const CallFault noThread({.call = call});
        EXPECT_THROW(createStorageNotifier(reporter_), HRESULT);
    }
    EXPECT_EQ(unsubscribed.count(), 6U + 6U);
}
#endif

// The rig's storage ends every subscription with its configuration, but another need not, and would go on
// calling an observer that has gone. So each is undone: one made later too, and one whose attempt is still
// under way as the release comes.
TEST_F(StorageObserver, ASubscriptionMadeOnceTheStorageTakesItIsUndoneByTheReleaseToo) {
    observer_.reset();
    expkit::test::Gate retrying;
    std::atomic<std::size_t> subscriptions = 0;
    const CallHook subscribed("Subscribe", [&] {
        if (++subscriptions == 8) retrying.pass();
    });
    const CallHook unsubscribed("Unsubscribe");
    tStorageNotifierPtr observer;
    {
        const CallFault third({.call = "Subscribe", .nth = 3});
        observer = createStorageNotifier(reporter_);
    }
    ASSERT_TRUE(retrying.arrives());
    retrying.open();
    observer.reset();
    EXPECT_EQ(unsubscribed.count(), 7U);
}

TEST_F(StorageObserver, OnceReleasedItPassesNothingOnEvenIfTheStorageStillCalls) {
    const expkit::ComPtr<IqvsStorageObserver> storagesReference(observer_.get());
    recordRemoval("UsbDev");
    observer_.reset();
    storagesReference->OnBatchEnd();
    EXPECT_THAT(queue_.tasks, IsEmpty());
}

}  // namespace
}  // namespace nQZMorwen100
