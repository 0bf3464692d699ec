#include <thread>

#include <gtest/gtest.h>

#include "qzzelku/iSync.h"

namespace {

TEST(Sync, IsHeldExactlyWhenAcquiringLeavesNoError) {
    std::int32_t status = 0;
    iSync* sync = syncOpen({1, 0, 0x10000, 0, 0}, &status);
    const auto isFreeForOthers = [&] {
        std::int32_t otherStatus = 0;
        std::thread([&] {
            sync->acquire(1, &otherStatus);
            if (otherStatus == 0) sync->release();
        }).join();
        return otherStatus == 0;
    };

    status = -1;
    sync->acquire(0xFFFFFFFF, &status);
    EXPECT_TRUE(isFreeForOthers());

    status = 1;
    sync->acquire(0xFFFFFFFF, &status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(isFreeForOthers());
    sync->release();
    EXPECT_TRUE(isFreeForOthers());
    syncClose(sync, nullptr);
}

}  // namespace
