/*
 * Tests how a string grows, what it keeps, and how it reports a size it can't get.
 */
#include <cstdint>

#include <gmock/gmock.h>

#include "qzqtl/String.h"
#include "standin/qzzelku/AllocationFaults.h"

namespace qzqtl {
namespace {

using namespace std::string_view_literals;

TEST(String, GrowsByHalfAndKeepsItsCharacters) {
    qzerr::Status status;
    WString text;
    text.resize(3, status);
    EXPECT_EQ(text.capacity(), 127U);
    L"abc"sv.copy(text.data(), 3);

    text.resize(2, status);
    EXPECT_STREQ(text.data(), L"ab");
    // 127 grows by half to 190, enough for 128 characters; 190 would grow to 285, too few for
    // 1000, so exactly 1000 is taken.
    text.resize(128, status);
    EXPECT_EQ(text.capacity(), 190U);
    text.resize(1000, status);
    EXPECT_EQ(text.capacity(), 1000U);
    EXPECT_EQ(text.view(), L"ab" + std::wstring(998, L'\0'));
    EXPECT_EQ(status.code, 0);
}

TEST(String, StaysAsItWasWhenMemoryIsShortOrTheSizeOverflows) {
    // Of the three, 200 alone gets as far as an allocation. The others are refused before it,
    // because their size in bytes would wrap.
    for (const std::size_t length : {std::size_t{200}, SIZE_MAX / 2 + 1, SIZE_MAX}) {
        qzerr::Status status;
        WString text;
        text.resize(1, status);
        *text.data() = L'a';

        {
            const standin::AllocationFault fault(1);
            text.resize(length, status);
            EXPECT_EQ(fault.fired(), length == 200);
        }
        EXPECT_EQ(status.code, -52000);
        EXPECT_THAT(status.json, testing::StartsWith(R"({"error_constant":"qzvoskerr_memoryFull","file":")"));
        // The status holds an error now, so even a resize to 0 must change nothing.
        text.resize(0, status);
        EXPECT_EQ(text.view(), L"a");
    }
}

}  // namespace
}  // namespace qzqtl
