#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bramble/CqzCS.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/Rendezvous.h"

namespace Bramble {
namespace {

TEST(CqzCS, IsReentrantAndWaitsForOtherThreadsWhateverTheTimeout) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    CqzCS lock;
    int counter = 0;
    tests::Rendezvous start(kThreads);

    const auto count = [&] {
        start.arriveAndWait();
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_TRUE(lock.lock(0));
            const int seen = counter;
            { const std::scoped_lock again(lock); }
            std::this_thread::yield();
            counter = seen + 1;
            lock.unlock();
        }
    };
    std::vector<std::jthread> threads(kThreads);
    for (std::jthread& thread : threads) thread = std::jthread(count);
    threads.clear();

    EXPECT_EQ(counter, kThreads * kRounds);
}

TEST(CqzCS, ReturnsItsBlockToThePlatformAllocator) {
    const standin::AllocationWatch watch;
    { const CqzCS lock; }
    EXPECT_EQ(watch.totals().allocations, 1U);
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
}

TEST(CqzCS, ThrowsWhenItGetsNoBlock) {
    const standin::AllocationFault fault(1);
    EXPECT_THROW(CqzCS(), std::bad_alloc);
}

}  // namespace
}  // namespace Bramble
