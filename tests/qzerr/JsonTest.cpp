/*
 * Exercises the JSON helpers from both sides: text is appended to a payload or a bare buffer, then
 * read back by key or scanned for its end. Writers take a pointer to the closing brace and return
 * its new place, so calls can be chained until one gives null. Readers answer malformed text, a
 * wrong type or a missing key with null or 0. The nesting tests run on a small stack, where
 * recursion without a limit would show.
 */
#include <cstddef>
#include <pthread.h>
#include <string>

#include <gtest/gtest.h>

#include "qzerr/Json.h"
#include "qzerr/Status.h"
#include "standin/qzzelku/AllocationFaults.h"

namespace qzerr {
namespace {

TEST(Json, MembersAreSeparatedByCommasAndEscaped) {
    Status status;
    status.copyJson("{ }");
    char* end = jsonAppendString(status.insertionPoint(), "a\"", "\b\t\n\f\r\"\\/\x01\x1F\x7F\xC3\xA9");
    end = jsonAppendInteger(end, "b", INT32_MIN);
    end = jsonAppendLine(end, 0xFFFFFFFF);
    // The literal is split because `\xC3\xA9` must be two real bytes. These and the slash pass
    // unchanged, while 0x7F is escaped like a control character.
    EXPECT_STREQ(status.json, R"({ "a\"":"\b\t\n\f\r\"\\/\u0001\u001f\u007f)"
                              "\xC3\xA9"
                              R"(","b":-2147483648,"line":4294967295})");
    EXPECT_STREQ(end, "}");
    EXPECT_EQ(jsonEscape("a\t\x01", nullptr), 9U);
}

TEST(Json, AMemberThatIsOneByteTooLongMovesNothing) {
    // The `J` at index 9 guards the end. `{"k":123}` takes 9 characters and its terminator would
    // land on the `J`; `{"k":12}` ends at index 7 with its zero at 8.
    char buffer[] = "{}\0\0\0\0\0\0\0J";
    EXPECT_EQ(jsonAppendInteger(buffer + 1, "k", 123), nullptr);
    EXPECT_STREQ(buffer, "{}");
    EXPECT_EQ(jsonAppendInteger(buffer + 1, "k", 12), buffer + 7);
    EXPECT_STREQ(buffer, R"({"k":12})");
    EXPECT_EQ(buffer[9], 'J');
}

TEST(Json, EveryByteSurvivesWritingAndReading) {
    std::string text;
    // Zero is left out because it ends a C string. Escaped, the other 255 bytes take 397, so key,
    // value and their five punctuation marks need 799.
    for (int byte = 1; byte < 256; ++byte) text += static_cast<char>(byte);
    Status status;
    ASSERT_NE(jsonAppendString(status.insertionPoint(1024), text.c_str(), text), nullptr);
    EXPECT_STREQ(jsonGetString(status.json, text).get(), text.c_str());
}

TEST(Json, OnlyWellFormedObjectsAndArraysHaveAnEnd) {
    for (const std::string good :
         {"{}", "{ }", "[]", R"({"a":"}\"}"})", R"([-1.5e+3, 2., true,false , null])",
          "{ \"a\" :\t[{}, [\"\\u00E9\"]] ,\r\n\"b\":{\"c\":1E5} }"}) {
        // The extra brackets make sure that the end is found by matching, not by looking for the
        // last bracket in the text.
        std::string text = good + "}]";
        EXPECT_EQ(jsonFindObjectEnd(text.data()), &text[good.size() - 1]) << good;
    }
    for (std::string bad : {"",
                            " {}",
                            "1",
                            R"("a")",
                            "{",
                            R"({"a":1,})",
                            R"({"a" 1})",
                            R"({"a":})",
                            "{1:2}",
                            R"({"a":1 "b":2})",
                            "[1,]",
                            "[1}",
                            "[1e]",
                            "[.5]",
                            "[tru]",
                            R"(["\x"])",
                            R"(["\u12G4"])",
                            "[\"\t\"]",
                            R"(["a)",
                            R"(["\)"}) {
        EXPECT_EQ(jsonFindObjectEnd(bad.data()), nullptr) << bad;
    }
}

TEST(Json, AStringIsFoundByItsExactKeyAndDecoded) {
    const struct {
        const char* json;
        const char* value;
    } cases[] = {
        {R"( {"kk":"no", "":"no", "K":"no", "o":{"k":"no"}, "k" : "first", "k":"no"})", "first"},
        {R"({"\u006b":"\/"})", "/"},
        {R"({"k":""})", ""},
        {R"({"k":"\u00e9\u20AC\ud83d\ude00"})", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {R"({"k":"\ud800\udc00\udbff\udfff"})", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {R"({"k":"a\u0000"})", nullptr},
        {R"({"k":"\ud83d"})", nullptr},
        {R"({"k":"\ud83d\n"})", nullptr},
        {R"({"k":"\ud800\u0041"})", nullptr},
        {R"({"k":"\ud800\ud800"})", nullptr},
        {R"({"k":"\udc00"})", nullptr},
        {R"({"k":"\udc00\udc00"})", nullptr},
        {R"({"k":"\udfff\udfff"})", nullptr},
        {R"({"k":1})", nullptr},
        {R"({"a":?,"k":"v"})", nullptr},
        {R"({"a":1,})", nullptr},
        {R"(["k","v"])", nullptr},
    };
    for (const auto& [json, value] : cases) EXPECT_STREQ(jsonGetString(json, "k").get(), value) << json;
    EXPECT_EQ(jsonGetString(nullptr, "k"), nullptr);

    const standin::AllocationFault fault(1);
    EXPECT_EQ(jsonGetString(R"({"k":"v"})", "k"), nullptr);
}

TEST(Json, TheLineIsCutToAWholeNumberOrElseZero) {
    // The fraction is cut off, so 39.9 gives 39; -1 wraps to 0xFFFFFFFF, and 1e30, too large for
    // the result, gives 0.
    const struct {
        const char* json;
        std::uint32_t line;
    } cases[] = {{R"({"file":"f","line":39})", 39}, {R"({"line":39.9})", 39},
                 {R"({"line":1e2})", 100},          {R"({"line":-1})", 0xFFFFFFFF},
                 {R"({"line":1e30})", 0},           {R"({"line":-})", 0},
                 {R"({"line":"39"})", 0},           {"{}", 0}};
    for (const auto& [json, line] : cases) EXPECT_EQ(jsonGetLine(json), line) << json;
}

/// As large as the stack of a Windows thread, which is where a reader may find itself.
constexpr std::size_t kSmallStack = 1024 * 1024;

/// Runs `body` on a thread of its own with a small stack, and expects it to get to its end. Under Wine a
/// thread that overflows its stack may vanish while the process goes on.
void onSmallStack(void (*body)()) {
    // The thread writes into this frame, which stays alive because the join comes before the
    // return.
    struct Run {
        void (*body)();
        bool finished = false;
    } run{body};
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
    pthread_t thread{};
    const auto start = [](void* argument) -> void* {
        auto& started = *static_cast<Run*>(argument);
        started.body();
        started.finished = true;
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, start, &run), 0);
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
    EXPECT_TRUE(run.finished) << "the thread ran out of stack";
}

/// A payload whose first member holds a value that `depth` objects and arrays enclose, the payload included.
std::string nestedTo(std::size_t depth) {
    // Depth 3 gives `{"a":[[0]],"line":7}`. A depth of 0 would wrap `depth - 1`, so the least is
    // 1. As `line` comes last, a reader must get past the nested value to find it.
    return R"({"a":)" + std::string(depth - 1, '[') + "0" + std::string(depth - 1, ']') + R"(,"line":7})";
}

TEST(Json, ATextNestedDeeperThanAnyPayloadIsMalformedHoweverDeep) {
    onSmallStack([] {
        std::string deepest = nestedTo(kMaxJsonNesting);
        EXPECT_EQ(jsonGetLine(deepest.c_str()), 7U);
        EXPECT_EQ(jsonFindObjectEnd(deepest.data()), &deepest.back());

        for (const std::size_t depth : {kMaxJsonNesting + 1, std::size_t{100'000}}) {
            std::string deeper = nestedTo(depth);
            EXPECT_EQ(jsonGetLine(deeper.c_str()), 0U) << depth;
            EXPECT_EQ(jsonFindObjectEnd(deeper.data()), nullptr) << depth;
        }
    });
}

TEST(Json, ValuesSideBySideAreNoDeeperThanOneOfThem) {
    std::string wide = "{";
    // One member more than the limit, each opening and closing two levels: a count that isn't
    // lowered at a closing bracket would pass the limit.
    for (std::size_t member = 0; member <= kMaxJsonNesting; ++member) wide += R"("a":[{}],)";
    wide += R"("line":7})";
    EXPECT_EQ(jsonGetLine(wide.c_str()), 7U);
    EXPECT_EQ(jsonFindObjectEnd(wide.data()), &wide.back());
}

}  // namespace
}  // namespace qzerr
