// A framework that lets go of the expert from inside a notification, on the module's own thread: the call
// returns, nothing more is heard, and the module goes once its last thread has left it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/system/SystemTest.h"
#include "tools/host/LoadedModule.h"

namespace host {
namespace {

using standin::CallHook;
namespace rig = standin::rig;

/// Counts the threads other than the test's that call into the stand-ins, and sees them end. Our own Win32
/// layer also lets it count a thread from its start, before the thread has called anything.
class ThreadCount {
public:
    static ThreadCount& instance() {
        static ThreadCount count;
        return count;
    }

    void seeAStart() { change(+1, 0); }

    /// `started` says that seeAStart counted it.
    void seeThisThread(bool started) {
        struct Witness {
            Witness() { instance().change(0, +1); }
            ~Witness() { instance().change(0, -1); }
            bool startSeen = false;
        };
        thread_local Witness witness;
        if (started && !std::exchange(witness.startSeen, true)) change(-1, 0);
    }

    [[nodiscard]] bool waitUntilNoneIsLeft() {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, kPatience, [this] { return starting_ == 0 && alive_ == 0; });
    }

private:
    void change(int starting, int alive) {
        const std::scoped_lock lock(mutex_);
        starting_ += starting;
        alive_ += alive;
        ended_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    int starting_ = 0;  ///< Started and not yet seen.
    int alive_ = 0;
};

/// A call from inside a notification that does not return hangs the module's thread for good, and the end of
/// the test with it. So the test gives up on the whole run instead.
void returnsInTime(std::future<void>& returned, const char* what) {
    if (returned.wait_for(kPatience) == std::future_status::ready) return;
    std::fprintf(stderr, "%s from inside a notification did not return\n", what);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

enum class Way { kUninitialize, kInitialize, kRelease };

const char* describe(Way way) {
    switch (way) {
    case Way::kUninitialize: return "Uninitialize";
    case Way::kInitialize: return "Initialize";
    case Way::kRelease: return "Release";
    }
    return "?";
}

/// The identifier of an object that may not be there yet, once it is.
class ObjectId {
public:
    explicit ObjectId(std::string object) : object_(std::move(object)) { known(); }

    bool isIn(const Notification& notification) {
        return known() && std::ranges::count(notification.items, id_) != 0;
    }

private:
    bool known() {
        try {
            if (id_.empty()) id_ = rig::idOf(object_);
        } catch (const std::exception&) {
        }
        return !id_.empty();
    }

    std::string object_;
    ItemId id_;
};

#ifdef _WIN32
constexpr bool kStartsAreSeen = false;
#else
constexpr bool kStartsAreSeen = true;
#endif

class LettingGoBase : public SystemTest {
public:
    /// The framework's own hold on the expert, apart from the fixture's, so that a notification can drop it.
    std::optional<Expert> framework_;

    void startFramework() {
        framework_.emplace();
        ASSERT_THAT(framework_->setSink(&sink()), Answers(S_OK));
        ASSERT_THAT(framework_->initialize(), Answers(S_OK));
    }

protected:
    /// Arms the sink to let go in this way at the first notification of `change` that names the rig's
    /// `object`, has `cause` make it, and returns once the call from inside has. After the last Release the
    /// test's own hold on the module goes too, while that notification is still under way.
    void letGoAt(Way way, Change change, const std::string& object, const std::function<void()>& cause) {
        // The sink keeps it for as long as it may be called.
        struct Arming {
            Arming(Way way, Change change, const std::string& object)
                : way(way), change(change), item(object) {}

            const Way way;
            const Change change;
            ObjectId item;
            std::atomic<bool> done = false;
            std::promise<void> returned, unpinned;
            const std::shared_future<void> isUnpinned = unpinned.get_future().share();
        };
        const auto arming = std::make_shared<Arming>(way, change, object);
        std::future<void> hasReturned = arming->returned.get_future();
        sink().setAction([this, arming](const Notification& notification) {
            if (letGo_) ++heardAfter_;
            if (notification.change != arming->change || !arming->item.isIn(notification)) return;
            if (arming->done.exchange(true)) return;
            switch (arming->way) {
            case Way::kUninitialize: EXPECT_THAT(framework_->uninitialize(), Answers(S_OK)); break;
            case Way::kInitialize: EXPECT_THAT(framework_->initialize(), Answers(S_OK)); break;
            case Way::kRelease: framework_.reset(); break;
            }
            letGo_ = arming->way != Way::kInitialize;
            arming->returned.set_value();
            if (arming->way == Way::kRelease) arming->isUnpinned.wait_for(kPatience);
        });
        cause();
        returnsInTime(hasReturned, describe(way));
        if (way == Way::kRelease) pin_.reset();
        arming->unpinned.set_value();
    }

    /// Lets go of what the notification did not, and checks that the module has gone with all its threads.
    void endAndCheck() {
        sink().setAction({});
        if (framework_) {
            EXPECT_THAT(framework_->uninitialize(), Answers(S_OK));
            framework_.reset();
        }
        pin_.reset();
        EXPECT_TRUE(ThreadCount::instance().waitUntilNoneIsLeft()) << "a thread of the module's is left";
        EXPECT_EQ(heardAfter_, 0) << "notifications after the expert was let go of";
        // Only our own layer lets the count see a thread that has been started and has not yet called.
        if (!kStartsAreSeen) return;
        EXPECT_EQ(GetModuleHandleW(L"talmoc.dll"), nullptr);
        EXPECT_EQ(rig::usage(), standin::Usage{});
    }

private:
    std::optional<LoadedModule> pin_{std::in_place};
    std::atomic<bool> letGo_ = false;
    std::atomic<int> heardAfter_ = 0;
    const CallHook starts_{"_beginthreadex", [] { ThreadCount::instance().seeAStart(); }};
    const CallHook started_{"ThreadStart", [] { ThreadCount::instance().seeThisThread(true); }};
    const CallHook anyCall_{"", [tester = GetCurrentThreadId()] {
                                if (GetCurrentThreadId() != tester)
                                    ThreadCount::instance().seeThisThread(false);
                            }};
};

constexpr const char* kAbsentDevice = R"({"product": "Wren-21", "present": false})";

/// A kind of notification, as the thread that delivers it makes it.
struct Scene {
    const char* name;
    Change change;
    const char* object;
    /// Readies the rig and the framework, and answers what makes the module notify.
    std::function<void()> (*prepare)(LettingGoBase& test);
};

void startListed(LettingGoBase& test) {
    rig::loadLab();
    test.startFramework();
    test.framework_->itemIds().orThrow();
}

const Scene kScenes[] = {
    {"Added", Change::kAdded, "Visitor",
     [](LettingGoBase& test) -> std::function<void()> {
         startListed(test);
         return [] { rig::add("Visitor", kAbsentDevice); };
     }},
    {"Removed", Change::kRemoved, "Dev2",
     [](LettingGoBase& test) -> std::function<void()> {
         startListed(test);
         return [] { rig::remove("Dev2"); };
     }},
    {"Changed", Change::kChanged, "Dev2",
     [](LettingGoBase& test) -> std::function<void()> {
         startListed(test);
         return [] { rig::unplug("Dev2"); };
     }},
    {"LateExpertsAdded", Change::kAdded, "Dev1",
     [](LettingGoBase& test) -> std::function<void()> {
         test.startFramework();
         EXPECT_THAT(test.framework_->itemIds(), Answers(S_FALSE));
         return [] { rig::loadLab(); };
     }},
    {"DeferredReadsChanged", Change::kChanged, "Dev1",
     [](LettingGoBase& test) -> std::function<void()> {
         startListed(test);
         const ItemId board = rig::idOf("Dev1");
         const Tags dynamic = test.framework_->dynamicTags(board).orThrow();
         return [&test, board, dynamic] {
             EXPECT_THAT(test.framework_->propertiesForTags(board, dynamic, true),
                         Answers(QVSYS_E_REFRESH_PENDING));
         };
     }},
};

class LettingGo : public LettingGoBase, public testing::WithParamInterface<std::tuple<Way, Scene>> {};

TEST_P(LettingGo, FromInsideANotificationReturnsAndThenNothingIsHeardAndNoThreadIsLeft) {
    const auto& [way, scene] = GetParam();
    const std::function<void()> cause = scene.prepare(*this);
    letGoAt(way, scene.change, scene.object, cause);
    if (way == Way::kInitialize) {
        EXPECT_THAT(framework_->itemIds().orThrow(), testing::Contains(rig::idOf("Dev1")))
            << "the new expert serves the lab";
    }
    endAndCheck();
}

INSTANTIATE_TEST_SUITE_P(EveryWayInEveryNotification, LettingGo,
                         testing::Combine(testing::Values(Way::kUninitialize, Way::kInitialize,
                                                          Way::kRelease),
                                          testing::ValuesIn(kScenes)),
                         [](const testing::TestParamInfo<LettingGo::ParamType>& param) {
                             return std::string(describe(std::get<0>(param.param))) + "In" +
                                    std::get<1>(param.param).name;
                         });

/// A framework that starts over with a new expert from inside a notification, and how it does so.
struct Restart {
    const char* name;
    void (*restart)(const Expert& framework, Sink& sink);
};

void PrintTo(const Restart& restart, std::ostream* out) {
    *out << restart.name;
}

const Restart kRestarts[] = {
    {"InitializeAgain",
     [](const Expert& framework, Sink&) { EXPECT_THAT(framework.initialize(), Answers(S_OK)); }},
    {"UninitializeConnectAndInitialize",
     [](const Expert& framework, Sink& sink) {
         EXPECT_THAT(framework.uninitialize(), Answers(S_OK));
         EXPECT_THAT(framework.setSink(&sink), Answers(S_OK));
         EXPECT_THAT(framework.initialize(), Answers(S_OK));
     }},
};

class StartingOver : public LettingGoBase, public testing::WithParamInterface<Restart> {};

// What the old expert still had to tell, such as the change that a read made just before promised, must not
// come once the framework has started over, among the new expert's news of the same items.
TEST_P(StartingOver, FromInsideANotificationTheOldExpertIsNotHeardOnceTheCallHasReturned) {
    startListed(*this);
    const ItemId board = rig::idOf("Dev1"), other = rig::idOf("Dev2");
    const Tags dynamic = framework_->dynamicTags(board).orThrow();

    std::atomic<bool> restarted = false, armed = true;
    std::atomic<int> heardAfter = 0;
    std::promise<void> returned, oldOneGone;
    sink().setAction([&](const Notification& notification) {
        if (restarted) ++heardAfter;
        if (notification.change != Change::kChanged || notification.items != std::vector{other}) return;
        if (!armed.exchange(false)) return;
        EXPECT_THAT(framework_->propertiesForTags(board, dynamic, true), Answers(QVSYS_E_REFRESH_PENDING));
        GetParam().restart(*framework_, sink());
        restarted = true;
        returned.set_value();
    });
    // The old expert's workers have been joined once its firmware sessions close: it can say nothing more.
    std::once_flag gone;
    const CallHook closed("syncClose", [&, tester = GetCurrentThreadId()] {
        if (GetCurrentThreadId() != tester) std::call_once(gone, [&] { oldOneGone.set_value(); });
    });
    rig::unplug("Dev2");
    std::future<void> hasReturned = returned.get_future();
    returnsInTime(hasReturned, GetParam().name);
    ASSERT_EQ(oldOneGone.get_future().wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(heardAfter, 0) << "the old expert was heard after the framework had started over";
    EXPECT_THAT(framework_->itemIds().orThrow(), testing::Contains(board)) << "the new expert serves the lab";
    endAndCheck();
}

INSTANTIATE_TEST_SUITE_P(EitherWay, StartingOver, testing::ValuesIn(kRestarts),
                         [](const testing::TestParamInfo<Restart>& param) { return param.param.name; });

using InitializingAgain = LettingGoBase;

// The framework starts over from inside a notification, and the expert that it leaves is not heard again.
// What that expert had seen of an item that the framework holds, and never told, the expert that took over
// tells at the framework's next request.
TEST_F(InitializingAgain, FromInsideANotificationLosesNoNewsOfWhatTheFrameworkHolds) {
    startListed(*this);
    const ItemId unplugged = rig::idOf("Dev2"), removed = rig::idOf("OldDev");
    std::atomic<bool> armed = true;
    std::promise<void> returned;
    sink().setAction([&](const Notification& notification) {
        if (notification.change != Change::kChanged || notification.items != std::vector{unplugged}) return;
        if (!armed.exchange(false)) return;
        // The expert that is left sees this, and the one that takes over never does.
        rig::remove("OldDev");
        rig::waitForEvents();
        EXPECT_THAT(framework_->initialize(), Answers(S_OK));
        returned.set_value();
    });
    rig::unplug("Dev2");
    std::future<void> hasReturned = returned.get_future();
    returnsInTime(hasReturned, "Initialize");
    framework_->properties(rig::idOf("Dev1")).orThrow();
    EXPECT_EQ(count(settle(), Change::kRemoved, removed), 1);
    endAndCheck();
}

#ifndef _WIN32
// Our own Win32 layer alone lets a test see the framework's thread signal the workers and a worker meet a
// held lock. The framework learns that a change is coming only from the answer, so the change must not come
// first.
using DeferredRead = SystemTest;

TEST_F(DeferredRead, ItsChangeIsHeardOnlyOnceItsPendingHasBeenAnswered) {
    startLab();
    const ItemId board = id("Dev1"), other = id("Dev2");
    const Tags dynamic = expert().dynamicTags(board).orThrow();
    const Tags othersDynamic = expert().dynamicTags(other).orThrow();
    settle();

    std::atomic<bool> inTheCall = false, heardFirst = false;
    std::promise<void> queued, heldOrHeard;
    const std::shared_future<void> isQueued = queued.get_future().share();
    std::future<void> mayGoOn = heldOrHeard.get_future();
    std::once_flag once;
    const auto goOn = [&] { std::call_once(once, [&] { heldOrHeard.set_value(); }); };
    const auto isChangeOf = [](const Notification& notification, const ItemId& item) {
        return notification.change == Change::kChanged && notification.items == std::vector{item};
    };
    // A worker kept in the sink by another read takes the next task as soon as it is queued, unwoken.
    sink().setAction([&](const Notification& notification) {
        if (isChangeOf(notification, other)) isQueued.wait_for(kPatience);
        if (!isChangeOf(notification, board)) return;
        if (inTheCall) heardFirst = true;
        goOn();
    });
    EXPECT_THAT(expert().propertiesForTags(other, othersDynamic, true), Answers(QVSYS_E_REFRESH_PENDING));

    // The framework's thread is held once it has queued the read, until the change comes or a worker meets a
    // lock that the held thread holds.
    const CallHook waiting("EnterCriticalSection", [&, tester = GetCurrentThreadId()] {
        if (GetCurrentThreadId() != tester &&
            isQueued.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            goOn();
        }
    });
    const CallHook signal = onTester("SetEvent", 1, [&] {
        inTheCall = true;
        queued.set_value();
        mayGoOn.wait_for(kPatience);
        inTheCall = false;
    });
    EXPECT_THAT(expert().propertiesForTags(board, dynamic, true), Answers(QVSYS_E_REFRESH_PENDING));
    EXPECT_TRUE(hears(Change::kChanged, board));
    EXPECT_FALSE(heardFirst) << "the change came before the answer that promised it";
}
#endif

}  // namespace
}  // namespace host
