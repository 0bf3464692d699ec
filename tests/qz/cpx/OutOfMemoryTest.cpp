#include <functional>
#include <new>

#include <gmock/gmock.h>

#include "qz/cpx/StringBase.h"
#include "qz/cpx/Vector.h"
#include "standin/qzzelku/AllocationFaults.h"

namespace qz::cpx {
namespace {

using standin::AllocationFault;

TEST(OutOfMemory, AStringDoesWithoutRoomToSpare) {
    StringBase string(L"abc");
    const AllocationFault fault(1);
    string.append(string.c_str());

    EXPECT_STREQ(string.c_str(), L"abcabc");
    EXPECT_EQ(string.capacity(), 6U);
}

TEST(OutOfMemory, WhatCannotGrowThrowsAndStaysAsItWas) {
    StringBase string(L"abcdef");
    Vector<int> numbers{1};
    const std::function<void()> operations[] = {
        [] { StringBase(); },
        [&] { string.append(L"g"); },
        [&] { string.assign(L"a longer text"); },
        [&] { numbers.push_back(2); },
    };
    for (const auto& operation : operations) {
        const auto withoutMemory = [&] {
            const AllocationFault fault(1, true);
            operation();
        };
        EXPECT_THAT(withoutMemory, testing::ThrowsMessage<std::bad_alloc>("bad allocation"));
    }

    EXPECT_STREQ(string.c_str(), L"abcdef");
    EXPECT_THAT(numbers, testing::ElementsAre(1));
}

}  // namespace
}  // namespace qz::cpx
