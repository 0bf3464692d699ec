#include <array>
#include <new>
#include <thread>

#include <gmock/gmock.h>

#include "qzzelku/Memory.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/LogCapture.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

bool canAllocate() {
    void* block = operator new(8, std::nothrow);
    operator delete(block);
    return block != nullptr;
}

TEST(AllocationFault, FailsTheNthAllocationOnceOrFromThenOn) {
    for (const bool always : {false, true}) {
        std::array<bool, 5> outcomes{};
        {
            const AllocationFault fault(2, always);
            outcomes = {canAllocate(), fault.fired(), canAllocate(), fault.fired(), canAllocate()};
        }
        EXPECT_THAT(outcomes, ElementsAre(true, false, false, true, !always));
    }
}

TEST(AllocationFault, MakesNewThrowAndThePlatformAllocatorReport) {
    std::int32_t warning = 7;
    std::int32_t error = -7;
    tMemBlockReferenceBase block;
    {
        const AllocationFault fault(1, true);
        EXPECT_THROW(operator delete(operator new(8)), std::bad_alloc);
        EXPECT_THROW(operator delete[](operator new[](8)), std::bad_alloc);
        EXPECT_EQ(_memNewUsingCRT(8, 0, &error), nullptr);
        block.allocate(8, 16, 0, nullptr, &warning);
    }
    EXPECT_EQ(block.getPointer(), nullptr);
    EXPECT_EQ(warning, -50352);
    EXPECT_EQ(error, -7);
}

TEST(AllocationFault, SparesStandInsAndTestWorkButNotOtherThreads) {
    const LogCapture log;
    const AllocationFault fault(1, true);
    LogCapture::write("a line that is too long to be kept inside its string");

    const TestWork testWork;
    EXPECT_TRUE(canAllocate());
    EXPECT_EQ(log.lines().size(), 1U);
    EXPECT_FALSE(fault.fired());
    bool otherThreadCould = true;
    std::thread([&] { otherThreadCould = canAllocate(); }).join();
    EXPECT_FALSE(otherThreadCould);
}

TEST(AllocationWatch, CountsOnlyTheBlocksAllocatedWhileItLives) {
    void* older = operator new(1);
    const AllocationWatch watch;
    void* first = operator new(10);
    void* second = _memNewUsingCRT(200, 0, nullptr);
    operator delete(older);
    operator delete(second);
    const auto midway = watch.totals();
    {
        const TestWork testWork;
        canAllocate();
        _memDelete(first);
    }
    const auto atEnd = watch.totals();

    EXPECT_THAT(midway, FieldsAre(2, 1, 10));
    EXPECT_THAT(atEnd, FieldsAre(2, 0, 0));
}

}  // namespace
}  // namespace standin
