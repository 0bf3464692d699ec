#include <utility>

#include <gtest/gtest.h>

#include "bramble/CqzBStr.h"

namespace {

using qz::cpx::StringBase;

TEST(CqzBStr, NullStaysNullAndReadsAsEmpty) {
    const CqzBStr null;
    CqzBStr assigned(L"replaced");
    assigned = null;

    EXPECT_EQ(assigned.get(), nullptr);
    EXPECT_EQ(CqzBStr(nullptr, false).get(), nullptr);
    EXPECT_EQ(null.length(), 0U);
    EXPECT_TRUE(null.view().empty());
    EXPECT_STREQ(static_cast<StringBase>(null).c_str(), L"");
    EXPECT_NE(CqzBStr(L"").get(), nullptr);
}

TEST(CqzBStr, AttachingKeepsTheWholeStringAndCopyingStopsAtANul) {
    BSTR raw = SysAllocStringLen(L"ab\0cd", 5);
    const CqzBStr attached(raw, true);
    EXPECT_EQ(attached.get(), raw);
    EXPECT_EQ(attached.view(), std::wstring_view(L"ab\0cd", 5));

    EXPECT_EQ(CqzBStr(attached).view(), L"ab");
    EXPECT_EQ(CqzBStr(raw, false).view(), L"ab");
    EXPECT_EQ(static_cast<StringBase>(attached).view(), L"ab");
}

TEST(CqzBStr, HandsItsStringOnWithoutCopying) {
    CqzBStr first(L"text");
    BSTR raw = first.get();
    CqzBStr second = std::move(first);
    CqzBStr third(L"replaced");
    BSTR* slot = third.out();
    EXPECT_EQ(*slot, nullptr);
    *slot = second.detach();

    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(third.get(), raw);
}

}  // namespace
