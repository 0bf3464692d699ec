/*
 * Tests a queue of work nodes served by two workers: order, successors, parallel runs, shutdown
 * and failures of the platform. An item is queued by its node; a worker takes it, runs it, and
 * goes on with the node that `run` returns, if there is one. Destroying the queue runs what is
 * left and joins the workers, so an item's plain fields can be read after that. Promises hold
 * workers at known points, and hooks on Win32 calls fix the order of events where timing would
 * decide.
 */
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "qzerr/Exception.h"
#include "qzvosk/tFastMutex.h"
#include "qzvosk/tWorkQueue.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"
#include "tests/Rendezvous.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

using Queue = tWorkQueue<tFastMutex, 2>;

struct Item : tWorkItemWrapper {
    tWorkNode* run() noexcept override {
        ++runs;
        thread = std::this_thread::get_id();
        action();
        return successor;
    }
    void onDequeue() noexcept override { ++dequeues; }

    std::function<void()> action = [] {};
    tWorkNode* successor = nullptr;
    std::thread::id thread;
    int runs = 0;
    int dequeues = 0;
};

/// Holds up the worker that runs it.
struct Blocker : Item {
    // Good for one run: a second `set_value` or `get_future` would throw out of a `noexcept` run
    // and end the program.
    Blocker() {
        action = [this] {
            entered.set_value();
            released.get_future().wait();
        };
    }
    std::promise<void> entered;
    std::promise<void> released;
};

class WorkQueue : public testing::Test {
protected:
    void block(Blocker& blocker) {
        queue_->enqueue(blocker.node());
        // Returns once a worker is inside the blocker, so two calls in a row occupy both workers.
        blocker.entered.get_future().wait();
    }

    // Declared before the queue, so that they are destroyed after it, when its workers have
    // finished with the mutex.
    tFastMutex mutex_;
    tStatusRecord status_;
    std::unique_ptr<Queue> queue_ = std::make_unique<Queue>(mutex_, "test", status_);
};

TEST_F(WorkQueue, RunsEachNodeOnceInOrderOfArrival) {
    // With `second` still held, one worker runs all three items. Their order is therefore that of
    // the queue, and `order` needs no lock.
    Blocker first, second;
    block(first);
    block(second);

    std::vector<int> order;
    std::promise<void> drained;
    Item items[3];
    for (int i = 0; i < 3; ++i) {
        items[i].action = [&, i] {
            order.push_back(i);
            // The fourth run brings the size to 4, so the promise isn't set twice.
            if (order.size() == 3) drained.set_value();
        };
        EXPECT_TRUE(queue_->enqueue(items[i].node()));
    }
    EXPECT_FALSE(queue_->enqueue(items[0].node()));

    first.released.set_value();
    drained.get_future().wait();
    EXPECT_TRUE(queue_->enqueue(items[0].node())) << "a node that has run may be queued again";
    second.released.set_value();
    // Waits for the fourth run before `order` is read, and before the items, which live in this
    // function, go out of scope.
    queue_.reset();
    EXPECT_THAT(order, testing::ElementsAre(0, 1, 2, 0));
}

TEST_F(WorkQueue, ASuccessorRunsOnTheSameWorkerWithoutBeingQueued) {
    Item first, second;
    first.successor = &second.node();
    queue_->enqueue(first.node());
    queue_.reset();
    EXPECT_EQ(second.runs, 1);
    EXPECT_EQ(second.thread, first.thread);
    EXPECT_EQ(first.dequeues, 1);
    EXPECT_EQ(second.dequeues, 0);
}

// Two signals in quick succession can count as one, and must still wake both workers.
TEST_F(WorkQueue, NodesQueuedTogetherRunSideBySide) {
    for (int round = 0; round < 100; ++round) {
        Blocker blockers[2];
        Queue queue(mutex_, "test", status_);
        for (Blocker& blocker : blockers) queue.enqueue(blocker.node());
        // Both must be inside before either is released; if one worker slept on, this would wait
        // for ever.
        for (Blocker& blocker : blockers) blocker.entered.get_future().wait();
        for (Blocker& blocker : blockers) blocker.released.set_value();
    }
}

TEST_F(WorkQueue, ShutdownRunsEverythingEvenWhatTheWorkersAddMeanwhile) {
    struct Relay : tWorkItemWrapper {
        Relay(Queue& target, std::atomic<int>& counter, int remaining)
            : queue(target), runs(counter), legs(remaining) {}

        tWorkNode* run() noexcept override {
            ++runs;
            // Enqueues before `delete this`, and perhaps while the queue is already shutting down.
            // With 3 legs a relay runs three times, each leg as a new object that deletes itself,
            // so the queue mustn't touch a node after its run.
            if (legs > 1) queue.enqueue((new Relay(queue, runs, legs - 1))->node());
            delete this;
            return nullptr;
        }
        Queue& queue;
        std::atomic<int>& runs;
        int legs;
    };
    for (int round = 0; round < 300; ++round) {
        const int relays = round % 5;
        std::atomic<int> runs = 0;
        {
            Queue queue(mutex_, "test", status_);
            for (int i = 0; i < relays; ++i) queue.enqueue((new Relay(queue, runs, 3))->node());
        }
        ASSERT_EQ(runs, 3 * relays);
    }
    EXPECT_EQ(status_.code, 0);
}

TEST_F(WorkQueue, AnEarlierErrorLeavesNoWorkerToWaitFor) {
    setStatus(status_, -1);
    const Queue queue(mutex_, "test", status_);
    EXPECT_EQ(status_.code, -1);
}

// Only our own Win32 layer can be made to fail, or watched.
#ifndef _WIN32
// Signals given before either worker waits count as one. Only the worker that takes the first node can then
// wake the other, and it does so before it runs that node.
TEST(WorkersWaiting, AWorkerThatLeavesWorkBehindWakesTheOther) {
    const DWORD tester = GetCurrentThreadId();
    tests::Rendezvous bothWaiting(3);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held = 0, signalsFromWorkers = 0;
    const standin::CallHook wait("WaitForSingleObject", [&] {
        // The tester's own waits return before `held` is counted up. Each worker's first wait is
        // held, as a held worker can't come here again; later ones pass.
        if (GetCurrentThreadId() == tester || held++ >= 2) return;
        bothWaiting.arriveAndWait();
        released.wait();
    });
    const standin::CallHook signal("SetEvent", [&] {
        if (GetCurrentThreadId() != tester) ++signalsFromWorkers;
    });

    std::atomic<int> entries = 0;
    std::promise<void> firstEntered, secondEntered, finish;
    const std::shared_future<void> finished = finish.get_future().share();
    Item blockers[2];
    for (Item& blocker : blockers) {
        blocker.action = [&] {
            (entries++ == 0 ? firstEntered : secondEntered).set_value();
            finished.wait();
        };
    }
    tFastMutex mutex;
    tStatusRecord status;
    {
        Queue queue(mutex, "test", status);
        // Comes back when both workers stand before their wait. Both nodes are then queued with no
        // worker waiting, and the two signals leave the event set once.
        bothWaiting.arriveAndWait();
        for (Item& blocker : blockers) queue.enqueue(blocker.node());
        release.set_value();

        firstEntered.get_future().wait();
        // The worker signals before it runs its node, so the count must be there once the node has
        // been entered.
        EXPECT_GE(signalsFromWorkers, 1) << "the other worker sleeps on";
        // Without that signal only the queue's shutdown would wake the other worker.
        if (signalsFromWorkers != 0) secondEntered.get_future().wait();
        EXPECT_EQ(entries, 2);
        finish.set_value();
    }
    EXPECT_NE(blockers[0].thread, blockers[1].thread);
}

/// A handle is a block to the allocation watch, and a worker's is closed only when it has been joined.
void expectQueueToFailAndLeaveNothing() {
    const standin::AllocationWatch watch;
    tFastMutex mutex;
    tStatusRecord status;
    { const Queue queue(mutex, "test", status); }
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
    EXPECT_EQ(status.code, -52008);
}

TEST(PlatformFailure, AQueueThatCouldNotBeBuiltJoinsTheWorkersItHas) {
    for (const char* call : {"CreateEventA", "_beginthreadex"}) {
        for (const std::size_t nth : {1U, 2U}) {
            SCOPED_TRACE(testing::Message() << call << " " << nth);
            // Failing the second call leaves something from the first to be undone.
            const standin::CallFault fault({.call = call, .nth = nth});
            expectQueueToFailAndLeaveNothing();
        }
    }
}

TEST(PlatformFailure, AWorkerWhosePriorityCouldNotBeSetIsJoinedAllTheSame) {
    const standin::CallFault unknown({.call = "GetThreadPriority"});
    const standin::CallFault refused({.call = "SetThreadPriority"});
    expectQueueToFailAndLeaveNothing();
}

TEST(PlatformFailure, AMutexWithoutMemorySaysSo) {
    // `always`, because two mutexes are made below: one reports through its status, the other is
    // given none and throws.
    const standin::CallFault fault({.call = "InitializeCriticalSectionEx", .always = true});
    nQZTRQ100::tStatus2 status;
    const tFastMutex mutex(status);
    EXPECT_EQ(status.code, -52000);
    EXPECT_THROW(tFastMutex(), qzerr::Exception);
}
#endif

}  // namespace
}  // namespace nQZMorwen100::nQZVOSK000
