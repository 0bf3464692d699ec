/*
 * Exercises an event, a thread controller and a mutex, partly with a second thread at work. Waits
 * and starts given a status that already holds an error do nothing, so the tests empty it between
 * steps. Thread bodies write plain fields, which are read once the thread has been waited for.
 */
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qzvosk/tEvent.h"
#include "qzvosk/tFastMutex.h"
#include "qzvosk/tThreadController.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

struct CountingBody : iThread {
    void run() noexcept override {
        threadId = GetCurrentThreadId();
        ++runs;
    }
    DWORD threadId = 0;
    int runs = 0;
};

TEST(Event, KeepsASignalForOneWaitAndThenTimesOut) {
    tStatusRecord status;
    tEvent event(status);
    event.signal();
    EXPECT_TRUE(event.wait(0, status));
    EXPECT_EQ(status.code, 0);
    EXPECT_FALSE(event.wait(0, status));
    EXPECT_EQ(status.code, -52007);

    event.signal();
    EXPECT_FALSE(event.wait(0, status));
    status.reset();
    EXPECT_TRUE(event.wait(0, status)) << "a wait with an error in its status must leave the signal alone";
}

TEST(Event, AWaitThatFailsIsNotATimeOut) {
    tStatusRecord status;
    setStatus(status, -1);
    // The error keeps the constructor from creating an event. The later wait, with its status
    // emptied, thus fails with -52015 and not with the time-out's -52007.
    tEvent neverCreated(status);
    status.clear();
    EXPECT_FALSE(neverCreated.wait(0, status));
    EXPECT_EQ(status.code, -52015);
}

TEST(ThreadController, RunsOneThreadAtATime) {
    CountingBody body;
    tThreadController controller;
    tStatusRecord status;
    controller.start(body, status);
    EXPECT_EQ(status.code, 0);
    // The first thread counts as running until it is joined, even if its body has already
    // returned, so the refusal doesn't depend on timing.
    controller.start(body, status);
    EXPECT_EQ(status.code, -52016);
    controller.join();

    controller.start(body, status);
    controller.join();
    EXPECT_EQ(body.runs, 1) << "a status with an error starts nothing";

    status.reset();
    controller.start(body, status);
    controller.join();
    EXPECT_EQ(body.runs, 2);
}

TEST(ThreadController, TellsADebuggerTheNameOfItsThread) {
    // Static, because the handler must be a plain function pointer and so the lambda can't
    // capture.
    static std::vector<ULONG_PTR> announced;
    // Stands where a debugger would: it looks, and leaves the handling to the program.
    const auto watch = [](EXCEPTION_POINTERS* exception) -> LONG {
        const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
        if (record.ExceptionCode == 0x406D1388) {
            announced.assign(record.ExceptionInformation,
                             record.ExceptionInformation + record.NumberParameters);
        }
        return EXCEPTION_CONTINUE_SEARCH;
    };
    void* watcher = AddVectoredExceptionHandler(TRUE, watch);
    CountingBody body;
    tStatusRecord status;
    // The temporary controller is destroyed at the end of this statement, and the reads below
    // count on that having waited for the thread.
    tThreadController().start(body, status);
    RemoveVectoredExceptionHandler(watcher);

    ASSERT_EQ(announced.size(), 3U);
    EXPECT_EQ(announced[0], 0x1000U);
    EXPECT_STREQ(reinterpret_cast<const char*>(announced[1]), "talmoc");
    EXPECT_EQ(announced[2], body.threadId);
}

TEST(Thread, HasNoPriorityBeforeItIsStarted) {
    tStatusRecord status;
    setThreadPriority(tThreadRecord(), 0, status);
    EXPECT_EQ(status.code, -52010);
}

TEST(FastMutex, IsReentrantAndExcludesOtherThreads) {
    struct Adder : iThread {
        void run() noexcept override {
            for (int i = 0; i < 20000; ++i) {
                const std::scoped_lock outer(mutex);
                const std::scoped_lock inner(mutex);
                ++sum;
            }
        }
        tFastMutex mutex;
        int sum = 0;
    } adder;
    tStatusRecord status;
    tThreadController controller;
    controller.start(adder, status);
    // Runs the same loop here while the other thread may be in it. `sum` is a plain int, so two
    // threads let in at once could lose additions and miss 40000.
    adder.run();
    controller.join();
    EXPECT_EQ(adder.sum, 40000);
}

}  // namespace
}  // namespace nQZMorwen100::nQZVOSK000
