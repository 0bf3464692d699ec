/*
 * Checks how a vector's capacity grows and what becomes of an element pushed back into its own
 * vector.
 */
#include <gtest/gtest.h>

#include "qz/cpx/StringBase.h"
#include "qz/cpx/Vector.h"

namespace qz::cpx {
namespace {

TEST(Vector, GrowsToTwiceItsCapacityPlusOneWhile32BitsAllow) {
    EXPECT_EQ(Vector<int>::grownCapacity(0), 1U);
    EXPECT_EQ(Vector<int>::grownCapacity(4), 9U);
    EXPECT_EQ(Vector<int>::grownCapacity(0x7FFFFFFF), 0xFFFFFFFF);
    EXPECT_EQ(Vector<int>::grownCapacity(0x80000000), 0x80000001);
    EXPECT_THROW(Vector<int>::grownCapacity(0xFFFFFFFF), exception::OutOfRange);
}

TEST(Vector, TakesOneOfItsOwnElementsWhileGrowing) {
    Vector<StringBase> names{StringBase(L"Dev1")};
    // `names[0]` lies in the storage that growth replaces, so it must be copied before that
    // storage goes. Capacity runs 1, 3, 7.
    for (int i = 0; i < 3; ++i) names.push_back(names[0]);

    EXPECT_EQ(names.size(), 4U);
    EXPECT_EQ(names.capacity(), 7U);
    for (const StringBase& name : names) EXPECT_STREQ(name.c_str(), L"Dev1");
}

}  // namespace
}  // namespace qz::cpx
