/*
 * Covers a status as the holder of an error code and the JSON payload that explains it. A worse
 * code replaces the held one and its payload, the buffer grows through a reallocator stored in the
 * status, and `assign` moves or copies it between statuses. An exception built from a status
 * carries both along. The buffer checks rest on its layout: text, zero bytes, then `J` in the last
 * byte.
 */
#include <string>

#include <gtest/gtest.h>

#include "qzerr/Exception.h"
#include "qzerr/Status.h"

namespace qzerr {
namespace {

constexpr RaiseSite kSite{R"(src\Item.cpp)", 39};
constexpr const char* kSitePayload = R"({"file":"src\\Item.cpp","line":39,"component":"talmoc"})";

template <std::uint32_t Limit>
bool reallocateUpTo(Status& status, std::uint32_t size) noexcept {
    // Up to `Limit` the request goes to the default reallocator. Being another function than that
    // one, it also serves to make a status foreign in the assign test.
    return size <= Limit && Status::reallocate(status, size);
}

/// The whole buffer must be `text`, then zero bytes, then the sentinel.
void expectBuffer(const Status& status, std::string text, std::uint32_t capacity) {
    ASSERT_EQ(status.capacity, capacity);
    // `text` must be shorter than `capacity`, since `resize` would cut a longer one, and a
    // capacity of 0 would wrap.
    text.resize(capacity - 1, '\0');
    EXPECT_EQ(std::string(status.json, capacity), text + 'J');
}

TEST(Status, TheWorseCodeWinsAndOfTwoAlikeTheFirst) {
    const struct {
        std::int32_t held, offered, result;
    } cases[] = {{0, 0, 0},   {0, 5, 5},   {0, -1, -1}, {5, 0, 5},   {5, 7, 5},
                 {5, -1, -1}, {-1, 0, -1}, {-1, 5, -1}, {-1, -2, -1}};
    for (const auto& [held, offered, result] : cases) {
        SCOPED_TRACE(testing::Message() << held << " meets " << offered);
        Status status;
        status.code = held;
        EXPECT_EQ(status.setCode(offered), result != held);
        EXPECT_EQ(status.code, result);
        EXPECT_EQ(status.json, nullptr);
    }
}

TEST(Status, ThePayloadAlwaysBelongsToTheCodeInForce) {
    Status status;
    ASSERT_TRUE(setErrorCodeAndLocation(status, 5, kSite));
    expectBuffer(status, kSitePayload, 512);

    EXPECT_FALSE(setErrorCodeAndLocation(status, 6, {"Other", 1}));
    expectBuffer(status, kSitePayload, 512);

    // A new code without a site empties the payload, which told of code 5, but keeps the 512
    // bytes.
    EXPECT_TRUE(status.setCode(-1));
    expectBuffer(status, "{}", 512);
}

TEST(Status, ALongPathDoublesTheBufferUntilItFits) {
    // Around the path stand 20 characters, and a zero and the sentinel follow: 490 + 20 + 2 = 512
    // just fits, and one more doubles the buffer.
    const struct {
        std::size_t pathLength;
        std::uint32_t capacity;
    } cases[] = {{490, 512}, {491, 1024}, {3000, 4096}};
    for (const auto& [pathLength, capacity] : cases) {
        const std::string path(pathLength, 'p');
        Status status;
        setErrorCodeAndLocation(status, -1, {path.c_str(), 7, nullptr});
        expectBuffer(status, R"({"file":")" + path + R"(","line":7})", capacity);
    }
}

TEST(Status, RefusedMemoryKeepsTheCodeAndWhatWasWrittenSoFar) {
    // The payload with the file alone takes 506 characters, 508 with zero and sentinel.
    // `,"line":7` needs 9 more, which is past 512, so it is dropped.
    const std::string path(495, 'p');
    Status limited;
    limited.reallocator = &reallocateUpTo<512>;
    EXPECT_TRUE(setErrorCodeAndLocation(limited, -1, {path.c_str(), 7, "c"}));
    expectBuffer(limited, R"({"file":")" + path + R"("})", 512);

    Status starved;
    starved.reallocator = &reallocateUpTo<0>;
    EXPECT_TRUE(setErrorCodeAndLocation(starved, -1, kSite));
    EXPECT_EQ(starved.code, -1);
    EXPECT_STREQ(Exception(starved).what(), "");
}

TEST(Status, TheDefaultReallocatorOnlyGrowsAndRefusesTwoGigabytes) {
    Status status;
    ASSERT_TRUE(status.copyJson("[1]"));
    // 1025 is rounded up by doubling to 2048, and the smaller request after it succeeds without
    // shrinking.
    EXPECT_TRUE(Status::reallocate(status, 1025));
    EXPECT_TRUE(Status::reallocate(status, 4));
    EXPECT_FALSE(Status::reallocate(status, 0x80000000));
    expectBuffer(status, "[1]", 2048);
}

TEST(Status, AssignMovesTheBufferUnlessTheReallocatorsDiffer) {
    Status source;
    setErrorCodeAndLocation(source, -1, kSite);

    Status foreign;
    foreign.reallocator = &reallocateUpTo<512>;
    EXPECT_TRUE(foreign.assign(source));
    EXPECT_STREQ(foreign.json, kSitePayload);
    // Both now hold -1, so nothing is taken. The first call copied the text, and the source still
    // has its own.
    EXPECT_FALSE(foreign.assign(source));
    EXPECT_STREQ(source.json, kSitePayload);

    Status target;
    setErrorCodeAndLocation(target, 5);
    const char* buffer = source.json;
    EXPECT_TRUE(target.assign(source));
    EXPECT_EQ(target.code, -1);
    EXPECT_EQ(target.json, buffer);
    EXPECT_EQ(source.code, -1);
    EXPECT_EQ(source.json, nullptr);
    EXPECT_EQ(source.capacity, 0U);
}

TEST(Exception, CopyingLeavesTheOriginalItsPayload) {
    Status status;
    setErrorCodeAndLocation(status, -50150, kSite);
    const Exception original(status);
    try {
        throw Exception(original);
    } catch (const std::exception& copy) {
        EXPECT_STREQ(copy.what(), kSitePayload);
        EXPECT_EQ(dynamic_cast<const ExceptionBase&>(copy).status().code, -50150);
    }
    EXPECT_STREQ(original.json(), kSitePayload);
}

}  // namespace
}  // namespace qzerr
