// The expert under many threads at once. Races and lock-order faults are the thread sanitizer's to find; the
// checks here are that the calls work, and that nothing is lost.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/system/Crowd.h"
#include "tests/system/SystemTest.h"
#include "tools/host/Text.h"

namespace host {
namespace {

using testing::Contains, testing::Each, testing::ElementsAreArray, testing::Ge, testing::Key, testing::Not;
namespace rig = standin::rig;

constexpr std::uint32_t kProductClass = 0x2001000, kProductName = 0x1006000, kItemId = 0x101D000;
constexpr std::uint32_t kName = 0x101F000, kIsSimulated = 0x1009000, kStatusText = 0x200C000;
constexpr std::uint32_t kParentName = 0x100A000, kSlot = 0x100B000, kCable = 0x1043000;
constexpr std::uint32_t kAccessorySetting = 0x2009000, kAccessoryValue = 0x200B000;
constexpr std::uint32_t kReady = 12360;
constexpr ULONG kTakeTheNameOver = 1, kDependentsFollow = 6;

Action editing(std::string name, std::uint32_t tag, const std::vector<PropertyValue>& values) {
    const auto edit = [=](Turn& turn) {
        return turn.expert.write(turn.item, turn.expert.read(turn.item).with({{tag, turn.oneOf(values)}}));
    };
    return {std::move(name), edit};
}

/// Only the latest session of a device counts, so a thread whose own has been overtaken begins another.
Action updatingFirmware(const std::string& object) {
    const auto update = [device = rig::idOf(object)](Turn& turn) {
        Reply reply{E_INVALIDARG};
        for (int attempt = 0; attempt < 1000 && reply.code == E_INVALIDARG; ++attempt) {
            const std::wstring session = turn.expert.beginFirmware(device).orThrow();
            switch (turn.below(3)) {
            case 0: reply = turn.expert.writeFirmware(device, session, L"main.bin", {1, 2, 3}); break;
            case 1: reply = turn.expert.firmwareOperation(device, session, L"2.5.0"); break;
            default: reply = turn.expert.endFirmware(device, session);
            }
        }
        return reply;
    };
    return {"update the firmware of " + object, update};
}

/// The name is one that the other threads want too, and the chassis goes with a module in it.
Reply createAndDelete(Turn& turn) {
    const auto create = [&](const char* product, Bag request) {
        request.set(kProductClass, std::bit_cast<GUID>(rig::classOf(product)));
        request.set(kName, L"New" + std::to_wstring(turn.random()));
        turn.expert.validateCreate(request).orThrow();
        return turn.expert.create(request).orThrow().get<std::wstring>(kItemId);
    };
    const ItemId chassis = create("Rookery-4", {{kIsSimulated, true}});
    turn.expert.read(create("Pipit-11", {{kParentName, chassis}, {kSlot, 1}}));
    turn.expert.rename(chassis, L"Favourite", kTakeTheNameOver).orThrow();
    return turn.expert.remove(chassis);
}

/// The driver finds a device by its name, and a change of letter case leaves that possible.
Action renaming(const std::string& object) {
    std::wstring other = widen(object);
    other.front() += L'a' - L'A';
    return {
        "rename", [name = widen(object), other](Turn& turn) {
            return turn.expert.rename(turn.item, turn.oneOf<std::wstring>({name, other}), kDependentsFollow);
        }};
}

std::vector<Action> actionsOnAnyItem() {
    return {
        {"read what is cached", [](Turn& turn) { return turn.expert.properties(turn.item); }},
        {"read afresh",
         [](Turn& turn) {
             turn.expert.read(turn.item);
             return Reply{S_OK};
         }},
        {"read in the background",
         [](Turn& turn) -> Reply {
             const Tags tags = turn.expert.dynamicTags(turn.item).orThrow();
             const Reply reply = turn.expert.propertiesForTags(turn.item, tags, true);
             return reply.code == QVSYS_E_REFRESH_PENDING ? Reply{S_OK} : reply;
         }},
        {"ask what is exported", [](Turn& turn) { return turn.expert.exportTags(turn.item); }},
        {"list", [](Turn& turn) { return turn.expert.itemIds(); }},
        {"change the language",
         [](Turn& turn) {
             return turn.expert.setLanguage(turn.oneOf<ULONG>({0x0407, 0x0409, 0x040C}));
         }},
    };
}

/// An object of the lab, and what can be done to it besides what can be done to any.
struct Scene {
    std::string object;
    std::vector<Action> actions;
};

std::vector<Scene> scenes() {
    const Action selfTest{"self-test", [](Turn& turn) { return turn.expert.selfTest(turn.item); }};
    const tSSTimeAbsolute sooner{.seconds = 4'000'000'000}, later{.seconds = 4'100'000'000};
    return {
        {"Dev2",
         {
             renaming("Dev2"),
             selfTest,
             {"reset", [](Turn& turn) { return turn.expert.reset(turn.item); }},
             {"self-calibrate", [](Turn& turn) { return turn.expert.selfCalibrate(turn.item); }},
             editing("set the due date", 0x1017000, {sooner, later}),
             editing("switch an LED", 0x107D000, {0U, 1U}),
             editing("set a line", 0x201A000, {0, 1}),
             editing("set an output", 0x2023000, {0.5, 1.5}),
             editing("change the cable", kCable, {rig::idOf("Cable1"), L""}),
         }},
        {"UsbDev",
         {
             editing("set the name", kName, {L"UsbDev", L"usbDev"}),
             updatingFirmware("UsbDev"),
             updatingFirmware("NetChassis"),  // The two share the table of sessions.
             {"query the firmware", [](Turn& turn) { return turn.expert.queryFirmware(turn.item); }},
             editing("lock the firmware", 0x108D000, {1U, 2U}),
             editing("set a supply", 0x2042000, {2.0, 4.5}),
         }},
        {"NetChassis",
         {
             renaming("NetChassis"),
             selfTest,
             editing("reserve or release", 0x2026000, {0U, 1U, 2U}),
             editing("keep the reservation", 0x2013000, {7000U, 7001U}),
             editing("set the host name", 0x1025000, {L"bay-1", L"bay-2"}),
             editing("set a gateway", 0x2031000, {L"192.0.2.1", L"192.0.2.254"}),
         }},
        {"Dev1Acc0",
         {
             editing("switch", kAccessorySetting, {false, true}),
             editing("set a gain", kAccessoryValue, {1.0, 10.0}),
         }},
        {"SimPxi",
         {
             renaming("SimPxi"),
             editing("move to a chassis", kParentName, {L"PXI1", L"PXI2"}),
             editing("move to a slot", kSlot, {3, 4}),
         }},
        {"Adapter1",
         {
             editing("connect", kParentName, {rig::idOf("PxiDev"), rig::idOf("OldDev")}),
             {"read everything", [](Turn& turn) { return turn.expert.allProperties(); }},
         }},
        {"FaultyDev", {renaming("FaultyDev"), {"create and delete", createAndDelete}}},
    };
}

std::string fieldsInTheLab(const std::string& object) {
    return nlohmann::json::parse(std::ifstream(rig::labPath())).at("objects").at(object).dump();
}

class Threads : public SystemTest {
protected:
    /// `disturberOf` makes, for each object, what happens to it behind the module's back.
    Outcomes playScenes(const auto& disturberOf) {
        startLab();
        const std::vector<ItemId> listed = expert().itemIds().orThrow();
        Crowd crowd(expert(), sink());
        Outcomes all;
        for (auto& [object, actions] : scenes()) {
            std::ranges::move(actionsOnAnyItem(), std::back_inserter(actions));
            for (const auto& [action, results] : crowd.run(id(object), actions, disturberOf(object))) {
                all[object + ": " + action] = results;
            }
            expectNothingOutOfDate(object);
        }
        EXPECT_GT(crowd.callsFromTheSink(), 0);
        expectExactlyTheServedObjects(listed);
        return all;
    }

private:
    /// In the cache, and in the mind of a framework that has followed the notifications.
    void expectExactlyTheServedObjects(const std::vector<ItemId>& listed) {
        std::set<ItemId> believed(listed.begin(), listed.end());
        for (const auto& [change, items] : sink().take()) {
            for (const ItemId& item : items) {
                if (change == Change::kAdded) believed.insert(item);
                if (change == Change::kRemoved) believed.erase(item);
            }
        }
        std::vector<ItemId> served;
        for (const rig::Identity& object : rig::servedObjects()) served.push_back(object.id);
        EXPECT_EQ(expert().itemIds().orThrow(), served);
        EXPECT_THAT(believed, ElementsAreArray(served));
    }

    /// A request for no tags in particular makes the item refresh.
    void expectNothingOutOfDate(const std::string& object) {
        const Bag cached = expert().properties(id(object)).orThrow();
        const Bag fresh = expert().propertiesForTags(id(object), {}).orThrow();
        for (const std::uint32_t tag : {kName, kProductName, kStatusText, kParentName, kSlot, kCable,
                                        kAccessorySetting, kAccessoryValue}) {
            const auto valueIn = [&](const Bag& bag) { return bag.has(tag) ? describe(bag.value(tag)) : ""; };
            EXPECT_EQ(valueIn(cached), valueIn(fresh)) << object;
        }
    }
};

// Only our own Win32 layer lets a test see a thread meet a lock that another holds.
#ifndef _WIN32
/// A read of one item, held in its refresh with the item's lock taken, after the item's name was read.
class HeldRefresh {
public:
    HeldRefresh(const Expert& expert, const ItemId& item)
        : hook_("queryInterface",
                [this] {
                    if (GetCurrentThreadId() != reader_ || entered_.exchange(true)) return;
                    inRefresh_.set_value();
                    mayEnd_.wait();
                }),
          thread_([this, &expert, item] {
              reader_ = GetCurrentThreadId();
              expert.propertiesForTags(item, {});
          }) {
        inRefresh_.get_future().wait();
    }

    ~HeldRefresh() { letGo(); }

    /// Lets the read end, and waits for it.
    void letGo() {
        std::call_once(letGo_, [this] { end_.set_value(); });
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<DWORD> reader_ = 0;
    std::atomic<bool> entered_ = false;
    std::promise<void> inRefresh_, end_;
    std::shared_future<void> mayEnd_ = end_.get_future().share();
    std::once_flag letGo_;
    standin::CallHook hook_;
    std::thread thread_;
};

/// Holds one thread when it first meets a lock that another holds.
class HeldAtALock {
public:
    HeldAtALock()
        : hook_("EnterCriticalSection", [this] {
              if (GetCurrentThreadId() != thread_ || met_.exchange(true)) return;
              atTheLock_.set_value();
              mayGo_.wait();
          }) {}

    /// Call on the thread to be held, before it goes for the lock.
    void watchThisThread() { thread_ = GetCurrentThreadId(); }
    void awaitArrival() { atTheLock_.get_future().wait(); }
    void letGo() { go_.set_value(); }

private:
    std::atomic<DWORD> thread_ = 0;
    std::atomic<bool> met_ = false;
    std::promise<void> atTheLock_, go_;
    std::shared_future<void> mayGo_ = go_.get_future().share();
    standin::CallHook hook_;
};

// A first read marks the renamed item stale and finds it refreshing; a second read comes while the first
// still waits at the item's lock. The second must refresh the item itself, or wait for the first to.
TEST_F(Threads, AReadAfterAChangeGetsItWhileAnotherReadWaitsToRefresh) {
    startLab();
    expert().itemIds().orThrow();
    const ItemId device = id("UsbDev");
    HeldRefresh refreshing(expert(), device);
    sink().take();
    rig::rename("UsbDev", "Oven");
    ASSERT_TRUE(sink().waitFor(Change::kChanged, device));

    HeldAtALock firstRead;
    std::jthread first([&] {
        firstRead.watchThisThread();
        expert().properties(device);
    });
    firstRead.awaitArrival();
    refreshing.letGo();
    EXPECT_EQ(expert().properties(device).orThrow().get<std::wstring>(kName), L"Oven");
    firstRead.letGo();
}

// The items are told of the language while one of them is held in a refresh, so that telling it shows.
TEST_F(Threads, TheItemsHearOfALanguageOnlyOnceItsTextsAreLoaded) {
    startLab();
    HeldRefresh refreshing(expert(), id("UsbDev"));
    std::mutex mutex;
    std::vector<std::string> order;
    const auto note = [&](const std::string& step) {
        const std::scoped_lock lock(mutex);
        if (std::ranges::find(order, step) == order.end()) order.push_back(step);
    };
    std::atomic<DWORD> changer = 0;
    const standin::CallHook loading("newInstance", [&] {
        if (GetCurrentThreadId() == changer) note("texts");
    });
    const standin::CallHook waiting("EnterCriticalSection", [&] {
        if (GetCurrentThreadId() != changer) return;
        note("items");
        refreshing.letGo();
    });
    std::jthread([&] {
        changer = GetCurrentThreadId();
        expert().setLanguage(0x0407);
    }).join();
    EXPECT_THAT(order, ElementsAreArray({"texts", "items"}));
}
#endif

TEST_F(Threads, EveryCallSucceedsWhileOthersUseTheSameItemAndTheStorageChanges) {
    const Outcomes outcomes = playScenes([](const std::string& object) {
        return [object](Turn& turn) {
            rig::Batch batch;
            batch.setAttribute(object, kReady,
                               turn.oneOf<std::string>({R"({"bool": true})", R"({"bool": false})"}));
            if (rig::contains("Visitor")) {
                batch.remove("Visitor").unplug("PxiDev").commit();
            } else {
                batch.add("Visitor", R"({"product": "Wren-21"})").plug("PxiDev").commit();
            }
        };
    });
    for (const auto& [action, results] : outcomes) EXPECT_THAT(results, Each(Key(Ge(S_OK)))) << action;
}

TEST_F(Threads, NothingIsLostWhileTheItemInUseComesAndGoes) {
    playScenes([](const std::string& object) {
        return [object, fields = fieldsInTheLab(object)](Turn& turn) {
            rig::remove(object);
            if (turn.below(2) == 0) rig::waitForEvents();
            rig::add(object, fields);
            turn.expert.properties(turn.item);
        };
    });
}

TEST_F(Threads, AnItemThatIsRemovedDuringACallLastsUntilThatEnds) {
    startLab();
    expert().itemIds().orThrow();
    const ItemId device = id("UsbDev");
    expert().beginFirmware(device).orThrow();
    const standin::CallHook removal("selfTest", [&] {
        std::jthread([&] {
            rig::remove("UsbDev");
            EXPECT_TRUE(sink().waitFor(Change::kRemoved, device));
            EXPECT_THAT(expert().itemIds().value, Not(Contains(device)));
            EXPECT_EQ(rig::usage().firmwareSessions, 1);
        }).join();
    });
    expert().selfTest(device);
    EXPECT_EQ(removal.count(), 1U);
    EXPECT_EQ(rig::usage().firmwareSessions, 0);
}

TEST_F(Threads, StartingAndStoppingReturnsWithEventsInFlight) {
    startLab();
    const ItemId board = id("Dev1");
    const Tags dynamic = expert().dynamicTags(board).orThrow();
    sink().setAction([&](const Notification& notification) {
        for (const ItemId& item : notification.items) expert().properties(item);
    });
    const std::jthread storage([](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            rig::Batch().unplug("Dev2").add("Visitor", R"({"product": "Wren-21"})").commit();
            rig::Batch().plug("Dev2").remove("Visitor").commit();
            rig::waitForEvents();
        }
    });

    for (int round = 0; round < 30; ++round) {
        // Every other start replaces an expert that is running; some are left to the retry thread.
        if (round % 2 == 0) {
            ASSERT_THAT(expert().uninitialize(), Answers(S_OK));
        }
        const bool late = round % 5 == 4;
        std::optional<standin::CallFault> refusal;
        if (late) refusal.emplace(standin::CallFault::Plan{.call = "qvsGetConfiguration"});
        sink().take();
        expert().setSink(&sink());
        ASSERT_THAT(expert().initialize(), Answers(S_OK));
        if (late) continue;
        expert().itemIds().orThrow();

        if (round % 3 == 0) {
            EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Dev2")));
        }
        EXPECT_THAT(expert().propertiesForTags(board, dynamic, true), Answers(QVSYS_E_REFRESH_PENDING));
    }
    EXPECT_THAT(expert().uninitialize(), Answers(S_OK));
}

}  // namespace
}  // namespace host
