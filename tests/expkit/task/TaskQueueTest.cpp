/*
 * Checks the queue with two worker threads: tasks that throw, shutdown, and failures to get memory
 * or threads. Tasks are built from lambdas, and gates or shared counters show from outside what
 * the workers did.
 */
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "expkit/com/HResultException.h"
#include "expkit/task/AutoTaskQueue.h"
#include "qzerr/Exception.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"
#include "tests/expkit/task/Fakes.h"

namespace expkit::test {
namespace {

struct Job {
    std::function<void()> run;
};

TaskHandle task(std::function<void()> action) {
    return makeTask(Job{std::move(action)});
}

TEST(TaskQueue, BothWorkersSurviveWhateverATaskThrows) {
    Gate first, second;
    AutoTaskQueue queue("worker");
    queue.enqueue(task([] { throw FailException(); }));
    queue.enqueue(task([] { throw std::runtime_error("no"); }));
    // A bare HRESULT and a character have no common base with the exceptions above, so a worker
    // has to catch everything.
    queue.enqueue(task([] { throw E_FAIL; }));
    queue.enqueue(task([] { throw 'x'; }));
    EXPECT_TRUE(queue.enqueue(TaskHandle()));

    // A worker held at one gate cannot reach the other, so both arrivals together prove that two
    // workers are alive.
    for (Gate* gate : {&first, &second}) EXPECT_TRUE(queue.enqueue(task([gate] { gate->pass(); })));
    first.awaitArrival();
    second.awaitArrival();
    first.open();
    second.open();
}

TEST(TaskQueue, ShutdownRunsWhatIsQueuedAndDropsWhatComesLater) {
    const auto runs = std::make_shared<std::atomic<int>>(0);
    AutoTaskQueue queue("worker");
    {
        // The block destroys this handle before the use count is read; any reference left over
        // would then be the queue's.
        const TaskHandle count = task([runs] { ++*runs; });
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(queue.enqueue(count));
        queue.shutdown();
        EXPECT_FALSE(queue.enqueue(count));
        queue.shutdown();
    }
    EXPECT_EQ(*runs, 10);
    EXPECT_EQ(runs.use_count(), 1) << "a task was not destroyed";
}

TEST(TaskQueue, AWorkerThatEnqueuesDuringTheShutdownIsTurnedAwayAtOnce) {
    bool turnedAway = false;
    AutoTaskQueue queue("worker");
    // The task ends only when it is refused. Shutdown waits for it, so a refusal that came only
    // after the workers had ended would hang both.
    queue.enqueue(task([&] {
        while (queue.enqueue(TaskHandle())) std::this_thread::yield();
        turnedAway = true;
    }));
    queue.shutdown();
    EXPECT_TRUE(turnedAway);
}

TEST(TaskQueue, SaysSoWhenThereIsNoMemoryForATask) {
    AutoTaskQueue queue("worker");
    TaskHandle dropped = task([] { ADD_FAILURE() << "a dropped task ran"; });

    // Armed only after the queue and the task exist, since building them needs memory too.
    const standin::AllocationFault fault(1, /*always*/ true);
    EXPECT_TRUE(task([] {}).empty());
    EXPECT_FALSE(queue.enqueue(std::move(dropped)));
}

#ifndef _WIN32
TEST(TaskQueue, CannotBeBuiltWithoutBothWorkers) {
    // In the second round one worker has already been started when the constructor fails.
    for (const std::size_t nth : {1U, 2U}) {
        const standin::CallFault fault({.call = "_beginthreadex", .nth = nth});
        EXPECT_THROW(AutoTaskQueue("worker"), qzerr::Exception);
    }
}
#endif

}  // namespace
}  // namespace expkit::test
