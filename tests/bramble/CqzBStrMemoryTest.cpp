#include <new>

#include <gtest/gtest.h>

#include "bramble/CqzBStr.h"
#include "standin/qzzelku/AllocationFaults.h"

namespace {

TEST(CqzBStr, FreesEveryStringThatItLetsGo) {
    const standin::AllocationWatch watch;
    {
        CqzBStr holder(SysAllocString(L"attached"), true);
        holder = CqzBStr(L"assigned");
        *holder.out() = SysAllocString(L"received");
        EXPECT_EQ(watch.totals().liveBlocks, 1U);
    }
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
}

TEST(CqzBStr, ACopyThatFailsThrowsAndKeepsTheOldText) {
    const CqzBStr source(L"new");
    CqzBStr target(L"old");
    const standin::AllocationFault fault(1);

    EXPECT_THROW(target = source, std::bad_alloc);
    EXPECT_STREQ(target.get(), L"old");
}

}  // namespace
