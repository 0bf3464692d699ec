#include <utility>

#include <gtest/gtest.h>

#include "qz/cpx/Exception.h"
#include "qz/cpx/Utf8.h"

namespace qz::cpx {
namespace {

TEST(Utf8, EncodesEachCodeUnitOnItsOwn) {
    const std::pair<std::wstring, std::string> cases[] = {
        {L"", ""},
        {{L'a', L'\0', L'\x7F'}, {'a', '\0', '\x7F'}},
        {L"\x80\xE9\x7FF", "\xC2\x80\xC3\xA9\xDF\xBF"},
        {L"\x800\x20AC\xFFFF", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
        {L"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
    };
    for (const auto& [wide, expected] : cases) {
        std::string utf8 = "replaced";
        wideToUtf8String(wide.data(), wide.size(), utf8);
        EXPECT_EQ(utf8, expected);
        EXPECT_EQ(utf8Length(wide), expected.size());
    }
}

TEST(Utf8, NeverWritesOutsideItsDestination) {
    const wchar_t text[] = {L'a', L'\u20AC'};
    char buffer[] = ".....";

    EXPECT_THROW(WideToUtf8(text, text + 2, nullptr, nullptr), exception::InvalidArgument);
    EXPECT_THROW(WideToUtf8(text, text + 2, buffer + 1, buffer), exception::InvalidArgument);
    EXPECT_THROW(WideToUtf8(text, text + 2, buffer, buffer + 3), exception::BufferOverflow);
    EXPECT_STREQ(buffer, "a....");

    EXPECT_EQ(WideToUtf8(text, text + 2, buffer, buffer + 4), buffer + 4);
    EXPECT_STREQ(buffer, "a\xE2\x82\xAC.");
}

}  // namespace
}  // namespace qz::cpx
