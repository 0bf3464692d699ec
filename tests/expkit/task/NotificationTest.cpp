/*
 * Checks the way of a notification from the asynchronous handler through the task queue to the
 * synchronous one, which calls the connected sink. The queue is a fake that runs tasks only on
 * request, so a test can replace or disconnect the sink between posting and delivery. Reference
 * counts show who still holds a sink.
 */
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "expkit/task/AsyncNotificationHandler.h"
#include "expkit/task/SyncNotificationHandler.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/expkit/task/Fakes.h"

namespace expkit::test {
namespace {

using enum NotificationKind;
using testing::IsEmpty;

class Notifying : public testing::Test {
protected:
    standin::com::Ptr<FakeSink> sink_ = standin::com::make<FakeSink>();
    standin::com::Ptr<FakeSink> expert_ = standin::com::make<FakeSink>();
    SyncNotificationHandler sync_{expert_.get()};
    FakeQueue queue_;
    // Refers to both members above, so it has to be declared after them.
    AsyncNotificationHandler async_{sync_, queue_};
};

TEST_F(Notifying, ReachesTheSinkOnlyThroughTheQueue) {
    sync_.setSink(sink_.get());
    async_.notifyItems(kAdded, {L"b", L"a"});
    async_.notifyItem(kRemoved, L"c");
    async_.notifyItem(kChanged, L"d");
    EXPECT_THAT(sink_->received, IsEmpty());

    queue_.runAll();
    // One call makes one notification, with its names in the order given, not sorted.
    EXPECT_EQ(sink_->received, (Notifications{{1, {L"b", L"a"}}, {2, {L"c"}}, {3, {L"d"}}}));
    EXPECT_EQ(sink_->context, expert_.get());
}

TEST_F(Notifying, PostsNothingWithoutASinkOrWithoutNames) {
    async_.notifyItem(kAdded, L"a");
    sync_.setSink(sink_.get());
    async_.notifyItems(kAdded, {});
    EXPECT_THAT(queue_.tasks, IsEmpty());
}

TEST_F(Notifying, ASinkThatWasReplacedOrDisconnectedIsReleasedAndHearsNoMore) {
    const auto second = standin::com::make<FakeSink>();
    sync_.setSink(sink_.get());
    async_.notifyItem(kAdded, L"a");
    sync_.setSink(second.get());
    // Only the fixture's reference is left: the task already posted does not keep the old sink
    // alive.
    EXPECT_EQ(referencesOf(sink_.get()), 1U);

    sync_.disconnect();
    queue_.runAll();
    EXPECT_FALSE(async_.isConnected());
    EXPECT_EQ(referencesOf(second.get()), 1U);
    EXPECT_THAT(sink_->received, IsEmpty());
    EXPECT_THAT(second->received, IsEmpty());
}

TEST_F(Notifying, ASinkThatDisconnectsItselfLivesToTheEndOfItsCall) {
    FakeSink* const sink = sink_.get();
    ULONG references = 0;
    sink->action = [&] {
        sync_.disconnect();
        references = referencesOf(sink);
    };
    sync_.setSink(sink);
    // From here the handler holds the only reference. The one still counted after the
    // disconnection belongs to the running call; without it the sink would be destroyed while its
    // action runs.
    sink_.reset();

    sync_.notifyItem(kChanged, L"a");
    EXPECT_EQ(references, 1U);
}

TEST_F(Notifying, PostingDoesNotWaitForADeliveryButDisconnectingDoes) {
    Gate inSink;
    sink_->action = [&] { inSink.pass(); };
    sync_.setSink(sink_.get());
    const std::jthread worker([&] { sync_.notifyItem(kChanged, L"a"); });
    inSink.awaitArrival();

    // The worker is still held inside the sink, so a post that waited for the delivery would hang
    // here.
    async_.notifyItem(kChanged, L"b");
    EXPECT_EQ(queue_.tasks.size(), 1U);

    // Another thread must open the gate, because disconnect blocks this one. The sink records a
    // notification only after its action, so finding it recorded shows that disconnect waited.
    const std::jthread opener([&] { inSink.open(); });
    sync_.disconnect();
    EXPECT_EQ(sink_->received, (Notifications{{3, {L"a"}}}));
}

TEST_F(Notifying, LackOfMemoryLosesOneWholeNotificationAndNothingElseAndSaysSo) {
    const ItemId name = L"a name that needs a block of its own";
    sync_.setSink(sink_.get());
    // Each round fails a later allocation, until one round gets through without reaching the
    // fault.
    for (std::size_t nth = 1;; ++nth) {
        const standin::AllocationFault fault(nth);
        async_.notifyItem(kChanged, name);
        queue_.runAll();
        if (!fault.fired()) break;
        EXPECT_TRUE(async_.takeMissed()) << "allocation " << nth;
    }
    // Only the last round delivered. Two references, the fixture's and the handler's, show that no
    // failed round leaked one.
    EXPECT_EQ(sink_->received, (Notifications{{3, {name}}}));
    EXPECT_EQ(referencesOf(sink_.get()), 2U);
    EXPECT_FALSE(async_.takeMissed());
}

TEST_F(Notifying, ASinkThatThrowsHearsTheNextNotificationAllTheSame) {
    // Thrown before the sink records anything, so "a" is missing below while "b" arrives.
    sink_->action = [] { throw std::runtime_error("a sink that breaks the rules"); };
    sync_.setSink(sink_.get());
    sync_.notifyItem(kChanged, L"a");
    sink_->action = [] {};
    sync_.notifyItem(kChanged, L"b");
    EXPECT_EQ(sink_->received, (Notifications{{3, {L"b"}}}));
}

}  // namespace
}  // namespace expkit::test
