#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "expkit/cache/SharedPtr.h"
#include "standin/qzzelku/AllocationFaults.h"

namespace expkit::test {
namespace {

struct Counted {
    explicit Counted(std::atomic<int>& destructions) : destructions_(destructions) {}
    ~Counted() { ++destructions_; }

    std::atomic<int>& destructions_;
};

TEST(SharedPtr, TheLastPointerToGoDestroysTheObjectOnceOnWhicheverThread) {
    std::atomic<int> destructions = 0;
    for (int round = 0; round < 20; ++round) {
        SharedPtr<Counted> shared(std::make_unique<Counted>(destructions));
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([copy = shared]() mutable {
                for (int n = 0; n < 1000; ++n) {
                    SharedPtr<Counted> more = copy;
                    copy = more;
                }
            });
        }
        shared.reset();
        threads.clear();
    }
    EXPECT_EQ(destructions, 20);
}

#ifndef _WIN32
TEST(SharedPtr, AnObjectWithoutMemoryForItsHolderIsDestroyedAndTheOldOneKept) {
    std::atomic<int> destructions = 0;
    SharedPtr<Counted> held(std::make_unique<Counted>(destructions));
    {
        auto replacement = std::make_unique<Counted>(destructions);
        const standin::AllocationFault fault(1);
        EXPECT_THROW(held.reset(std::move(replacement)), std::bad_alloc);
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(destructions, 1);
    EXPECT_TRUE(held);

    held.reset();
    EXPECT_EQ(destructions, 2);
    EXPECT_FALSE(held);
}
#endif

}  // namespace
}  // namespace expkit::test
