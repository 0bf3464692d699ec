// The expert from its creation to the unloading of the module: identity, a late start, live changes, the
// wording of errors, and what is left behind.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qzdevqu/Version.h"
#include "standin/com/GuidText.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/system/SystemTest.h"

#ifndef _WIN32
#include "standin/win32/Waits.h"
#endif

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::StartsWith;
namespace rig = standin::rig;

constexpr std::uint32_t kName = 0x101F000, kProductName = 0x1006000, kStatusText = 0x200C000;
constexpr const char* kAbsentDevice = R"({"product": "Wren-21", "present": false})";

class ExpertLife : public SystemTest {
protected:
    std::vector<ItemId> itemIds() { return expert().itemIds().orThrow(); }

    std::wstring textOf(const std::string& object, std::uint32_t tag) {
        return expert().properties(id(object)).orThrow().get<std::wstring>(tag);
    }

    /// Returns once every change so far has been reported, by waiting for one more.
    void settle() {
        const std::string marker = "Marker" + std::to_string(++markers_);
        rig::add(marker, kAbsentDevice);
        ASSERT_TRUE(sink().waitFor(Change::kAdded, id(marker)));
    }

    Answer<Bag> createSimulatedDevice() {
        return expert().create(
            {{0x2001000, std::bit_cast<GUID>(rig::classOf("Wren-21"))}, {0x1009000, true}});
    }

private:
    int markers_ = 0;
};

TEST_F(ExpertLife, ItsIdentityIsTheSameWithAndWithoutTheDriver) {
    for (const bool withDriver : {false, true}) {
        withDriver ? startLab() : start();
        EXPECT_EQ(standin::com::toText(expert().expertId().orThrow()),
                  L"{05E5B418-0D25-46AF-B95A-1AF0AB2A944A}");
        EXPECT_EQ(expert().displayName().orThrow(), L"QZ-Quenta");
        EXPECT_EQ(expert().shortName().orThrow(), L"quenta");
        EXPECT_EQ(expert().versionString().orThrow(), getQuentaVersionString());
        EXPECT_THAT(expert().itemIds(), Answers(withDriver ? S_OK : S_FALSE));
        stop();
    }
}

TEST_F(ExpertLife, EveryInterfaceLeadsToEveryOtherAndToOneIdentity) {
    const LoadedModule module;
    const auto create = module.find<HRESULT(IUnknown**)>("createMorwenExpert");
    EXPECT_EQ(create(nullptr), E_POINTER);
    standin::com::Ptr<IUnknown> object;
    ASSERT_EQ(create(object.put()), S_OK);

    const auto ask = [](IUnknown* from, const IID& iid) {
        standin::com::Ptr<IUnknown> answer;
        from->QueryInterface(iid, reinterpret_cast<void**>(answer.put()));
        return answer.get();
    };
    const std::vector<std::vector<IID>> positions{
        {IID_IUnknown,
         {0x9C257614, 0x172D, 0x4D5D, {0x81, 0xBB, 0x3D, 0x4F, 0x72, 0xBD, 0x30, 0xA4}},
         {0xB259235B, 0x6978, 0x4402, {0x89, 0x10, 0xE1, 0x9E, 0x12, 0x95, 0xF3, 0x26}},
         {0xCF3357AD, 0x3023, 0x4121, {0xA6, 0x0E, 0x2F, 0xF9, 0xB3, 0xA8, 0x7B, 0xEE}},
         {0xA8D97CB7, 0xBA52, 0x43F6, {0xAB, 0xFF, 0x41, 0x76, 0x31, 0xC6, 0x72, 0x7A}}},
        {{0xC20E7758, 0x0346, 0x431A, {0xA4, 0x11, 0xBF, 0x7C, 0x1E, 0x73, 0x6A, 0x60}}},
        {{0x8862BB0E, 0x7B94, 0x4E93, {0x82, 0xEE, 0xB6, 0xCF, 0x15, 0x8A, 0x65, 0x18}},
         {0xE4B7D7F0, 0xFFE3, 0x4FA6, {0xB2, 0x15, 0x93, 0x5D, 0x2A, 0x27, 0xB2, 0x43}}},
        {{0x1AC3D864, 0xB9C4, 0x41EB, {0xAC, 0x70, 0x64, 0x9F, 0xD8, 0x25, 0xD1, 0x4D}}},
        {{0x56493845, 0x09CC, 0x471C, {0xBA, 0x01, 0xDA, 0x81, 0x52, 0xFB, 0x95, 0x7C}}},
        {{0xD1740B5F, 0x2210, 0x4F24, {0xB7, 0x0A, 0x74, 0x2B, 0x2F, 0x06, 0x9D, 0x1E}}},
    };
    std::set<IUnknown*> distinct;
    for (const std::vector<IID>& chain : positions) {
        IUnknown* position = ask(object.get(), chain.front());
        ASSERT_NE(position, nullptr);
        distinct.insert(position);
        for (const IID& iid : chain) EXPECT_EQ(ask(position, iid), position);
        EXPECT_EQ(ask(position, IID_IUnknown), object.get());
        EXPECT_EQ(ask(position, IqvSysPropertyBag4::kIid), nullptr);
    }
    EXPECT_EQ(distinct.size(), positions.size());
    EXPECT_EQ(object.detach()->Release(), 0U);
}

TEST_F(ExpertLife, WithoutTheDriverThereIsNoItemAndNoneCanBeMade) {
    start();
    EXPECT_THAT(expert().allProperties(), Answers(S_FALSE));
    EXPECT_THAT(expert().setLanguage(0x0407), Answers(S_OK));
    EXPECT_THAT(expert().properties(L"any"), Answers(QVSYS_E_ITEM_NOT_EXIST));
    EXPECT_THAT(expert().reset(L"any"), Answers(QVSYS_E_ITEM_NOT_EXIST));
    EXPECT_THAT(expert().create(Bag::request()), Answers(E_NOTIMPL));
    EXPECT_THAT(expert().remove(L"any"), Answers(E_NOTIMPL));
}

TEST_F(ExpertLife, ADriverThatComesLateIsAnnouncedOnceAndSpeaksTheLanguageThatWasSet) {
    start();
    expert().setLanguage(0x0407);
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));

    rig::loadLab();
    ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Dev1")));
    const CallFault fault({.call = "reset"});
    EXPECT_THAT(expert().reset(id("Dev1")).text, StartsWith(L"Quenta meldet: "));
    stop();

    Notifications news = sink().take();
    // The items whose names are localised also report the language that they were told.
    std::erase_if(news, [](const Notification& told) { return told.change == Change::kChanged; });
    EXPECT_THAT(news, ElementsAre(Notification{Change::kAdded, servedIds()}));
}

TEST_F(ExpertLife, ALanguageSetBeforeTheDriverCameIsTakenUpAtTheNextCallIfItsTextsCouldNotBeLoadedOnArrival) {
    start();
    EXPECT_THAT(expert().setLanguage(0x0407), Answers(S_OK));
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));
    const CallHook attempts("newInstance");
    {
        // The first pack is the one that the expert starts with, the second the one that it is told of.
        const CallFault replay({.call = "newInstance", .nth = 2, .always = true});
        rig::loadLab();
        ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Dev1")));
        EXPECT_EQ(attempts.count(), 2U);
        EXPECT_EQ(itemIds(), servedIds());
        EXPECT_EQ(attempts.count(), 3U);
    }
    EXPECT_THAT(textOf("FaultyDev", kStatusText), StartsWith(L"Quenta meldet: "));
    EXPECT_EQ(textOf("Adapter1", kProductName), L"QZ Anschlussblock");
    EXPECT_EQ(attempts.count(), 4U);
}

TEST_F(ExpertLife, AStartThatFailsAtAnyStepHoldsNothingOfTheDriver) {
    rig::loadLab();
    for (const char* call :
         {"qvsInitialize", "makeLocalURL", "getSession", "qvsGetConfiguration", "Subscribe"}) {
        SCOPED_TRACE(call);
        const CallFault fault({.call = call, .always = true});
        start();
        EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));
        stop();
        EXPECT_EQ(GetModuleHandleW(L"qvs.dll"), nullptr);
    }
}

// Only our own Win32 layer lets a test see a wait.
#ifndef _WIN32
TEST_F(ExpertLife, WithoutTheDriverItTriesOnceASecond) {
    std::promise<DWORD> firstWait;
    std::atomic<bool> seen = false;
    const CallHook wait("WaitForSingleObject", [&] {
        const DWORD asked = standin::win32::requestedWait();
        if (asked != INFINITE && !seen.exchange(true)) firstWait.set_value(asked);
    });
    start();
    EXPECT_EQ(firstWait.get_future().get(), 1000U);
    stop();
}

// The observation is held until the starting thread waits, which it does first to stop the queue. Were the
// members to go before that, the observation would still be held when the session went.
TEST_F(ExpertLife, AStartThatFailsWaitsForTheObservationThatItHasSetGoing) {
    rig::loadLab();
    const DWORD starter = GetCurrentThreadId();
    std::promise<void> observing, stopping;
    std::atomic<int> subscriptions = 0;
    std::atomic<bool> observed = false, letGo = false;
    const CallFault lastSubscription({.call = "Subscribe", .nth = 7, .always = true});
    const CallHook subscribe("Subscribe", [&] {
        if (++subscriptions != 7) return;
        rig::unplug("UsbDev");
        observing.get_future().wait();
    });
    const CallHook observe("openReader", [&, held = stopping.get_future().share()] {
        if (observed.exchange(true)) return;
        observing.set_value();
        held.wait();
    });
    const auto isUnwinding = [&] { return GetCurrentThreadId() == starter && subscriptions >= 7; };
    const CallHook wait("WaitForSingleObject", [&] {
        if (isUnwinding() && !letGo.exchange(true)) stopping.set_value();
    });
    const CallHook sessionEnd("releaseSession", [&] {
        if (isUnwinding()) {
            EXPECT_TRUE(letGo) << "the session went while an observation was under way";
        }
    });
    start();
    // It never listed its items, so the framework hears of none.
    EXPECT_TRUE(observed);
    EXPECT_THAT(sink().take(), IsEmpty());
    stop();
}
#endif

TEST_F(ExpertLife, AChangeBehindItsBackReachesTheSinkAndTheNextRequest) {
    startLab();
    itemIds();
    const ItemId device = id("UsbDev");
    EXPECT_EQ(expert().properties(device).orThrow().get<std::wstring>(kName), L"UsbDev");

    rig::rename("UsbDev", "Oven");
    ASSERT_TRUE(sink().waitFor(Change::kChanged, device));
    EXPECT_EQ(expert().properties(device).orThrow().get<std::wstring>(kName), L"Oven");
    sink().take();

    rig::Batch().remove("Oven").add("New", kAbsentDevice).commit();
    ASSERT_TRUE(sink().waitFor(Change::kAdded, id("New")));
    EXPECT_THAT(sink().take(), ElementsAre(Notification{Change::kRemoved, {device}},
                                           Notification{Change::kAdded, {id("New")}}));
    EXPECT_EQ(itemIds(), servedIds());
}

TEST_F(ExpertLife, WhatItCreatesAndDeletesShowsAtOnceAndIsAnnouncedWhenTheEventsCome) {
    startLab();
    const ItemId deleted = id("OldDev");
    itemIds();
    std::promise<void> resume;
    const CallHook observation("getSession", [resumed = resume.get_future().share()] { resumed.wait(); });

    EXPECT_THAT(createSimulatedDevice(), Answers(S_OK));
    EXPECT_THAT(expert().remove(deleted), Answers(S_OK));
    EXPECT_EQ(itemIds(), servedIds());
    resume.set_value();
    EXPECT_TRUE(sink().waitFor(Change::kRemoved, deleted));
}

// Only our own Win32 layer lets a test see a wait.
#ifndef _WIN32
TEST_F(ExpertLife, StoppingWhileTheStorageKeepsChangingWaitsOnlyForTheLookUnderWayAndOneMore) {
    startLab();
    itemIds();
    // The first look is held until the expert is being stopped, while the storage changes many times. Every
    // look then finds it changed again, as a busy storage would leave it.
    const DWORD tester = GetCurrentThreadId();
    std::atomic<bool> stopping = false;
    std::promise<void> draining;
    const std::shared_future<void> drained = draining.get_future().share();
    const CallHook stoppingWorkers("WaitForSingleObject", [&, told = false]() mutable {
        if (stopping && GetCurrentThreadId() == tester && !std::exchange(told, true)) draining.set_value();
    });
    std::atomic<int> looks = 0;
    const CallHook look("getSession", [&] {
        if (GetCurrentThreadId() == tester) return;
        EXPECT_EQ(drained.wait_for(kPatience), std::future_status::ready);
        const bool present = ++looks % 2 == 0;
        present ? rig::plug("Dev2") : rig::unplug("Dev2");
        rig::waitForEvents();
    });
    for (int change = 0; change < 20; ++change) {
        change % 2 == 0 ? rig::unplug("Dev2") : rig::plug("Dev2");
        rig::waitForEvents();
    }
    stopping = true;
    stop();
    EXPECT_LE(looks, 2);
}
#endif

TEST_F(ExpertLife, OnceAllIsQuietTheCacheAndTheSinkAgreeWithTheStorage) {
    startLab();
    const std::vector<ItemId> listed = itemIds();
    rig::add("Flicker", kAbsentDevice);
    const ItemId flicker = id("Flicker");
    {
        std::atomic<bool> done = false;
        const std::jthread deleting([&] {
            while (!done) expert().remove(flicker);
        });
        for (int round = 0; round < 300; ++round) {
            // Either step is refused when the other thread has got there first.
            const rig::Step step{round % 3 == 1 ? rig::Step::Kind::kRemove : rig::Step::Kind::kAdd, "Flicker",
                                 kAbsentDevice};
            (void)rig::tryCommit({step});
            itemIds();
        }
        done = true;
    }
    settle();

    std::set<ItemId> believed(listed.begin(), listed.end());
    for (const auto& [change, items] : sink().take()) {
        for (const ItemId& item : items) {
            if (change == Change::kAdded) believed.insert(item);
            if (change == Change::kRemoved) believed.erase(item);
        }
    }
    EXPECT_EQ(itemIds(), servedIds());
    EXPECT_THAT(believed, testing::ElementsAreArray(servedIds()));
}

TEST_F(ExpertLife, ADriverStatusBecomesItsHResultWithTheDriversText) {
    const std::vector<std::pair<HRESULT, std::vector<int>>> cases{
        {S_FALSE, {-201491}},
        {QVSYS_E_FIRMWARE_IMAGE_OLDER, {-201490}},
        {QVSYS_E_FIRMWARE_STATE, {-201489, -201487, -201377}},
        {E_INVALIDARG, {-201488}},
        {QVSYS_E_FIRMWARE_IMAGE_CORRUPT, {-201418}},
        {QVSYS_E_FIRMWARE_IMAGE_MISMATCH, {-201378}},
        {QVSYS_E_ITEM_SIMULATED, {-201492}},
        {QVSYS_E_ITEM_NOT_EXIST, {-225500}},
        {QVSYS_E_VALIDATION_VALUE, {-201233, -200109}},
        {QVSYS_E_NAME_IN_USE, {-201028}},
        {QVSYS_E_ITEM_NOT_PRESENT, {-201003, -88705}},
        {E_POINTER, {-200604}},
        {QVSYS_E_NAME_INVALID, {-200555, -200554, -200553, -200552}},
        {QVSYS_E_PASSWORD_INVALID, {-200110}},
        {E_NOTIMPL, {-50256}},
        {E_FAIL, {-200556, -200551, -50352, -1}},
    };
    startLab();
    for (const auto& [result, statuses] : cases) {
        for (const int status : statuses) {
            const CallFault fault({.call = "selfTest", .status = status});
            const Reply reply = expert().selfTest(id("Dev1"));
            EXPECT_THAT(reply, Answers(result)) << status;
            EXPECT_THAT(reply.text, HasSubstr(L'(' + std::to_wstring(status) + L')'));
        }
    }

    expert().setLanguage(0x040C);
    const CallFault fault({.call = "selfTest", .status = -201003});
    EXPECT_EQ(expert().selfTest(id("Dev1")).text,
              L"Quenta signale : Le périphérique est inaccessible. (-201003)");
}

TEST_F(ExpertLife, TextsThatCouldNotBeLoadedAtTheStartAreLoadedWhenFirstAskedFor) {
    rig::loadLab();
    {
        const CallFault fault({.call = "newInstance"});
        start();
    }
    EXPECT_THAT(textOf("FaultyDev", kStatusText), StartsWith(L"Quenta reports: "));
    EXPECT_EQ(textOf("Adapter1", kProductName), L"QZ Terminal Block");
}

TEST_F(ExpertLife, ALanguageWhoseTextsCannotBeLoadedIsRefusedAndTheOneInUseStays) {
    startLab();
    EXPECT_THAT(expert().setLanguage(0x0407), Answers(S_OK));
    for (const char* call : {"forName", "newInstance", "cast"}) {
        const CallFault fault({.call = call});
        EXPECT_THAT(expert().setLanguage(0x040C), Answers(E_FAIL)) << call;
    }
    EXPECT_THAT(textOf("FaultyDev", kStatusText), StartsWith(L"Quenta meldet: "));
    EXPECT_EQ(textOf("Adapter1", kProductName), L"QZ Anschlussblock");
}

TEST_F(ExpertLife, ImportIsRefusedAndTheBagLetGo) {
    startLab();
    const Bag request{{kName, L"Dev9"}};
    EXPECT_THAT(expert().importItem(request), Answers(E_NOTIMPL));
    request.raw()->AddRef();
    EXPECT_EQ(request.raw()->Release(), 1U);
}

std::atomic<int> threadsSeen = 0, threadsEnded = 0;

void watchThisThread() {
    struct Witness {
        Witness() { ++threadsSeen; }
        ~Witness() { ++threadsEnded; }
    };
    thread_local const Witness witness;
}

TEST_F(ExpertLife, TheModuleUnloadsWithNoThreadOrAllocationLeft) {
    const standin::AllocationWatch watch;
    const CallHook anyCall("", [tester = GetCurrentThreadId()] {
        if (GetCurrentThreadId() != tester) watchThisThread();
    });
    start();
    itemIds();
    rig::loadLab();
    ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Dev1")));
    for (const ItemId& item : itemIds()) expert().read(item);
    settle();
    // These are still under way when the expert is told to go.
    rig::Batch().remove("Dev1").unplug("UsbDev").commit();
    expert().propertiesForTags(id("Dev2"), expert().dynamicTags(id("Dev2")).orThrow(), true);
    stop();

    EXPECT_EQ(GetModuleHandleW(L"talmoc.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"qvs.dll"), nullptr);
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
    EXPECT_GE(threadsSeen, 3) << "the retry thread, a worker and the storage's own";
    EXPECT_EQ(threadsEnded, threadsSeen);
}

// The expert that replaces one that failed to start announces all that it serves. So the failed one tells the
// framework nothing of what its first subscription saw, or the new object would be heard of twice, the first
// time while it answered that it did not exist.
TEST_F(ExpertLife, AStartThatFailsTellsNothingOfWhatItsSubscriptionsSaw) {
    rig::loadLab();
    std::atomic<int> subscriptions = 0;
    const CallFault cables({.call = "Subscribe", .nth = 7});
    const CallHook subscribe("Subscribe", [&] {
        if (++subscriptions != 2) return;
        rig::add("Fresh", kAbsentDevice);
        rig::waitForEvents();
    });
    start();
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));
    ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Dev1")));
    EXPECT_EQ(itemIds(), servedIds());
    stop();
    EXPECT_THAT(sink().take(), ElementsAre(Notification{Change::kAdded, servedIds()}));
}

// The framework that found no items hears of them from the late expert alone, and so of one that could not
// be built for that announcement once a request has built it.
TEST_F(ExpertLife, AnItemThatALateExpertCouldNotAnnounceIsHeardOfOnceARequestHasBuiltIt) {
    rig::loadLab();
    const CallFault cables({.call = "Subscribe", .nth = 7});
    start();
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));
    const CallFault unbuildable({.call = "getClassIDForObject"});
    ASSERT_TRUE(sink().waitUntil([](const Notifications& heard) { return !heard.empty(); }));
    ASSERT_TRUE(unbuildable.fired());
    const std::vector<ItemId> announced = sink().take().front().items;
    std::vector<ItemId> unheard = servedIds();
    std::erase_if(unheard, [&](const ItemId& item) { return std::ranges::count(announced, item) != 0; });
    ASSERT_EQ(unheard.size(), 1U);

    // What could not be built is tried again a second later.
    letASecondPass();
    expert().properties(announced.front());
    EXPECT_TRUE(sink().waitFor(Change::kAdded, unheard.front()));
}

// Only our own Win32 layer lets a test see a thread meet a lock that another holds.
#ifndef _WIN32
// An object that comes while the expert that replaces a failed one looks up its items, to announce them, is
// heard of once, by that announcement or on its own.
TEST_F(ExpertLife, ALateExpertsAnnouncementLeavesOutWhatTheFrameworkHasJustHeardOf) {
    rig::loadLab();
    const CallFault cables({.call = "Subscribe", .nth = 7});
    start();
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));

    // The observation of the new object either gets under way, and is heard, or waits for the announcement.
    enum class Observation { kUnseen, kUnderWay, kWaiting };
    std::mutex mutex;
    std::condition_variable seen;
    Observation observation = Observation::kUnseen;
    std::atomic<DWORD> announcer = 0;
    const auto see = [&](Observation what) {
        const DWORD thread = GetCurrentThreadId();
        if (announcer == 0 || thread == announcer) return;
        const std::scoped_lock lock(mutex);
        if (observation == Observation::kUnseen) observation = what;
        seen.notify_all();
    };
    const CallHook underWay("getSession", [&] { see(Observation::kUnderWay); });
    const CallHook waiting("EnterCriticalSection", [&] { see(Observation::kWaiting); });
    const CallHook announcing("openReader", [&, tester = GetCurrentThreadId()] {
        DWORD none = 0;
        if (GetCurrentThreadId() == tester || !announcer.compare_exchange_strong(none, GetCurrentThreadId()))
            return;
        rig::add("Fresh", kAbsentDevice);
        std::unique_lock lock(mutex);
        seen.wait(lock, [&] { return observation != Observation::kUnseen; });
        if (observation == Observation::kUnderWay) {
            lock.unlock();
            EXPECT_TRUE(sink().waitFor(Change::kAdded, id("Fresh")));
        }
    });
    ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Dev1")));
    EXPECT_EQ(itemIds(), servedIds());
    stop();
    const Notifications heard = sink().take();
    EXPECT_EQ(std::ranges::count_if(heard,
                                    [&](const Notification& told) {
                                        return told.change == Change::kAdded &&
                                               std::ranges::count(told.items, id("Fresh")) != 0;
                                    }),
              1);
}

// An object that goes while the framework hears of the late expert's items is heard of as removed: its
// observation waits for that announcement, and so judges it by what the framework has been given.
TEST_F(ExpertLife, AnObjectThatGoesWhileALateExpertAnnouncesItsItemsIsHeardOfAsRemoved) {
    rig::loadLab();
    const ItemId gone = id("Dev1");
    const CallFault cables({.call = "Subscribe", .nth = 7});
    start();
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));

    std::atomic<DWORD> announcer = 0;
    std::atomic<bool> metOnce = false;
    std::promise<void> met;
    const CallHook waiting("EnterCriticalSection", [&] {
        if (announcer != 0 && GetCurrentThreadId() != announcer && !metOnce.exchange(true)) met.set_value();
    });
    sink().setAction([&](const Notification& told) {
        DWORD none = 0;
        if (told.change != Change::kAdded || !announcer.compare_exchange_strong(none, GetCurrentThreadId()))
            return;
        rig::remove("Dev1");
        met.get_future().wait_for(kPatience);
    });
    EXPECT_TRUE(sink().waitFor(Change::kRemoved, gone));
    sink().setAction({});
    EXPECT_EQ(itemIds(), servedIds());
}
#endif

// Each served object is of one subscribed kind of hardware, so removing them all tries every subscription.
TEST_F(ExpertLife, AHardwareSubscriptionThatFailsOnceIsMadeAgainAndThenAllTheHardwareIsHeardOf) {
    const standin::AllocationWatch watch;
    const CallHook anyCall("", [tester = GetCurrentThreadId()] {
        if (GetCurrentThreadId() != tester) watchThisThread();
    });
    for (const std::size_t failing : {1U, 6U}) {
        SCOPED_TRACE(failing);
        rig::loadLab();
        {
            const CallFault fault({.call = "Subscribe", .nth = failing});
            start();
            EXPECT_EQ(itemIds(), servedIds());
        }

        const std::vector<ItemId> served = servedIds();
        for (const rig::Identity& object : rig::servedObjects()) {
            if (rig::contains(object.name)) rig::remove(object.name);
        }
        EXPECT_TRUE(sink().waitUntil([&](const Notifications& heard) {
            return std::ranges::all_of(served, [&](const ItemId& item) {
                return std::ranges::any_of(heard, [&](const Notification& told) {
                    return told.change == Change::kRemoved && std::ranges::count(told.items, item) != 0;
                });
            });
        }));
        stop();
        sink().take();
    }
    EXPECT_EQ(GetModuleHandleW(L"qvs.dll"), nullptr);
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
    EXPECT_EQ(threadsEnded, threadsSeen);
}

}  // namespace
}  // namespace host
