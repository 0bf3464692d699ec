#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "expkit/expert/RetryExpert.h"
#include "qzerr/Exception.h"
#include "standin/qzzelku/CallFaults.h"
#include "tests/expkit/expert/Fakes.h"

#ifndef _WIN32
#include "standin/win32/Waits.h"
#endif

namespace expkit::test {
namespace {

using testing::IsEmpty;

/// The driver is not there at first, and the retry thread waits for the test when it finds it.
class Retrying : public testing::Test {
protected:
    void startWithoutDriver(std::uint32_t intervalMs = 1) {
        driver_.available = false;
        driver_.whileBuilding = [this] { building_.pass(); };
        expert_.emplace(handler_, intervalMs);
    }

    void letTheDriverArrive() {
        driver_.available = true;
        building_.awaitArrival();
        building_.open();
    }

    /// The destruction waits for the attempt in progress, replay included.
    void letTheDriverArriveAndStop() {
        letTheDriverArrive();
        expert_.reset();
        EXPECT_EQ(driver_.expertsAlive, 0);
    }

    Names names() {
        Names all;
        expert_->getItemNames(all);
        return all;
    }

    Driver driver_;
    Gate building_;
    FakeHandler handler_;
    std::optional<RetryExpert<FakeExpert, FakeInfo>> expert_;
};

TEST_F(Retrying, ALateExpertLearnsTheLastLanguageAndAnnouncesItsItems) {
    startWithoutDriver();
    expert_->setLanguage(1036);
    expert_->setLanguage(1031);
    EXPECT_THAT(names(), IsEmpty());

    letTheDriverArriveAndStop();
    EXPECT_EQ(driver_.script.journal.take(), (Lines{L"a language 1031", L"b language 1031", L"list"}));
    EXPECT_EQ(handler_.received, (Notifications{{1, {L"a", L"b"}}}));
}

TEST_F(Retrying, AnAnnouncementThatCouldNotBeMadeIsMadeAtTheNextAttempt) {
    Gate announced;
    handler_.action = [&] { announced.pass(); };
    handler_.undeliverable = 1;
    startWithoutDriver();
    EXPECT_THAT(names(), IsEmpty());

    letTheDriverArrive();
    ASSERT_TRUE(announced.arrives());
    announced.open();
    expert_.reset();
    EXPECT_EQ(driver_.script.journal.take(), (Lines{L"list", L"list"}));
    EXPECT_EQ(handler_.received, (Notifications{{1, {L"a", L"b"}}}));
}

TEST_F(Retrying, NothingIsReplayedThatWasNotAskedFor) {
    startWithoutDriver();
    letTheDriverArriveAndStop();
    EXPECT_EQ(driver_.enumerations, 0);
    EXPECT_THAT(handler_.received, IsEmpty());
}

TEST_F(Retrying, NoItemsAreNotAnnounced) {
    driver_.stored.clear();
    startWithoutDriver();
    std::vector<BagPtr> bags;
    expert_->getAllItemProperties(bags);

    letTheDriverArriveAndStop();
    EXPECT_EQ(driver_.enumerations, 1);
    EXPECT_THAT(handler_.received, IsEmpty());
}

TEST_F(Retrying, AFailedReplayLeavesTheRealExpertCurrentAndItsItemsAnnounced) {
    Gate announcing;
    handler_.action = [&] { announcing.pass(); };
    driver_.script.outcome = [] { throw FailException(); };
    startWithoutDriver();
    expert_->setLanguage(1031);
    names();

    letTheDriverArrive();
    announcing.awaitArrival();
    EXPECT_EQ(names(), (Names{L"a", L"b"}));
    // The framework may call back from the announcement, so the language must not be locked.
    EXPECT_THROW(expert_->setLanguage(1033), FailException);
    announcing.open();
    expert_.reset();
}

TEST_F(Retrying, TheReplayNeverPutsAnOlderLanguageOverANewerOne) {
    Gate replaying;
    std::atomic<bool> first = true;
    driver_.script.outcome = [&] {
        if (first.exchange(false)) replaying.pass();
    };
    startWithoutDriver();
    expert_->setLanguage(1031);
    letTheDriverArrive();
    replaying.awaitArrival();

    const std::jthread opener([&] { replaying.open(); });
    expert_->setLanguage(1036);
    expert_.reset();
    EXPECT_EQ(driver_.script.journal.take(),
              (Lines{L"a language 1031", L"b language 1031", L"a language 1036", L"b language 1036"}));
}

TEST_F(Retrying, DestructionCutsTheWaitShort) {
    startWithoutDriver(INFINITE);
    driver_.available = true;
    expert_.reset();
    EXPECT_EQ(driver_.enumerations, 0);
}

#ifndef _WIN32
/// What the retry thread did after its first wait: ended, or waited again.
class Aftermath {
public:
    void ended() { settle(kEnded); }
    void waitedAgain() { settle(kWaitedAgain); }

    bool hasEnded() {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [this] { return outcome_ != kNone; });
        return outcome_ == kEnded;
    }

private:
    enum Outcome { kNone, kEnded, kWaitedAgain };

    void settle(Outcome outcome) {
        const std::scoped_lock lock(mutex_);
        if (outcome_ == kNone) outcome_ = outcome;
        settled_.notify_all();
    }

    std::mutex mutex_;  ///< Guards outcome_.
    std::condition_variable settled_;
    Outcome outcome_ = kNone;
};

/// Tells the aftermath when the thread that makes it goes.
struct ThreadWitness {
    ~ThreadWitness() {
        if (aftermath) aftermath->ended();
    }
    Aftermath* aftermath = nullptr;
};

// Trying again without a wait that works would spin.
TEST_F(Retrying, AWaitThatFailsEndsTheThread) {
    Aftermath aftermath;
    std::atomic<int> waits = 0;
    const DWORD tester = GetCurrentThreadId();
    const standin::CallHook wait("WaitForSingleObject", [&] {
        if (GetCurrentThreadId() == tester) return;
        if (++waits == 1) {
            thread_local ThreadWitness witness;
            witness.aftermath = &aftermath;
            standin::win32::failThisWait();
        } else {
            aftermath.waitedAgain();
        }
    });
    startWithoutDriver();
    EXPECT_TRUE(aftermath.hasEnded());
    expert_.reset();
    EXPECT_EQ(waits, 1);
}

TEST_F(Retrying, TheThreadIsStartedOnlyIfNeededAndMustThenStart) {
    const standin::CallFault thirdThread({.call = "_beginthreadex", .nth = 3});
    expert_.emplace(handler_);
    EXPECT_FALSE(thirdThread.fired()) << "more threads than the expert's two workers";

    EXPECT_THROW(startWithoutDriver(), qzerr::Exception);
}
#endif

}  // namespace
}  // namespace expkit::test
