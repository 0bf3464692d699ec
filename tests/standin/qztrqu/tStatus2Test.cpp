#include <gtest/gtest.h>

#include "qztrqu/tStatus2.h"
#include "standin/qzzelku/AllocationFaults.h"

namespace nQZTRQ100 {
namespace {

TEST(tStatus2, ACopyKeepsItsPlaceWhenTheOriginalChangesAndNothingLeaks) {
    const standin::AllocationWatch watch;
    {
        tStatus2 original;
        original._allocateImplementationObject(-5, "component", "file", 12);
        tStatus2 copy(&original, "here", 1);
        original._allocateImplementationObject(6, nullptr, original.getFile(), 13);
        copy._assign(copy);

        EXPECT_EQ(copy.code, -5);
        EXPECT_STREQ(copy.getComponent(), "component");
        EXPECT_EQ(copy.getLine(), 12U);
        EXPECT_EQ(original.code, 6);
        EXPECT_STREQ(original.getFile(), "file");
    }
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
}

TEST(tStatus2, ShortOfMemoryItKeepsTheCodeAndNoStalePlace) {
    tStatus2 status;
    status._allocateImplementationObject(5, "component", "file", 12);
    const standin::AllocationFault fault(1);
    status._allocateImplementationObject(-6, "other", "elsewhere", 13);

    EXPECT_EQ(status.code, -6);
    EXPECT_STREQ(status.getFile(), "");
}

}  // namespace
}  // namespace nQZTRQ100
