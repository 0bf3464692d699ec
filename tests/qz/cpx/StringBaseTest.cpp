#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "qz/cpx/Exception.h"
#include "qz/cpx/StringBase.h"

namespace qz::cpx {
namespace {

void expectHolds(const StringBase& string, const std::wstring& text, std::uint32_t capacity) {
    EXPECT_EQ(string.c_str(), text);
    EXPECT_EQ(string.end(), string.c_str() + text.size());
    EXPECT_EQ(string.capacity(), capacity);
}

TEST(StringBase, StartsInABlockOfExactlyItsLength) {
    expectHolds(StringBase(), L"", 0);
    expectHolds(StringBase(static_cast<const wchar_t*>(nullptr)), L"", 0);

    StringBase roomy(L"ab");
    roomy.append(L"c");
    expectHolds(StringBase(roomy), L"abc", 3);
}

TEST(StringBase, AssignKeepsItsBlockWhileTheTextFillsHalfOfIt) {
    const std::pair<std::wstring, std::uint32_t> cases[] = {
        {L"", 0}, {L"abcd", 4}, {L"abcde", 10}, {L"abcdefghij", 10}, {L"abcdefghijk", 11}};
    for (const auto& [text, capacity] : cases) {
        StringBase string(L"0123456789");
        string.assign(text.c_str());
        expectHolds(string, text, capacity);
    }
}

TEST(StringBase, AppendGrowsToTwiceWhatItNeeds) {
    StringBase string(L"ab");
    string.append(L"c");
    expectHolds(string, L"abc", 6);
    string.append(3, L'-');
    string.append(nullptr);
    expectHolds(string, L"abc---", 6);
    string.append(1, L'!');
    expectHolds(string, L"abc---!", 14);
}

TEST(StringBase, TakesAnyPartOfItsOwnText) {
    const std::wstring text = L"0123456789";
    for (std::uint32_t first = 0; first <= text.size(); ++first) {
        StringBase appended(text);
        appended.append(appended.c_str() + first);
        EXPECT_EQ(appended.c_str(), text + text.substr(first));

        for (std::uint32_t count = 0; first + count <= text.size(); ++count) {
            StringBase assigned(text);
            assigned.assign(assigned.c_str() + first, count);
            EXPECT_EQ(assigned.c_str(), text.substr(first, count));
        }
    }
}

TEST(StringBase, RefusesALengthBeyond32BitsAndStaysAsItWas) {
    StringBase string(L"ab");
    EXPECT_THROW(string.append(0xFFFFFFFF, L'x'), exception::OutOfRange);
    EXPECT_THROW(string.append(0x80000000, L'x'), exception::OutOfRange);
    expectHolds(string, L"ab", 2);
}

TEST(StringBase, IsUsableAfterGivingItsBlockAway) {
    StringBase source(L"text");
    const wchar_t* block = source.c_str();
    StringBase target(L"replaced");
    target = std::move(source);
    EXPECT_EQ(target.c_str(), block);
    expectHolds(source, L"", 0);

    source.append(L"new");
    target.free();
    target = source;
    expectHolds(target, L"new", 3);
}

}  // namespace
}  // namespace qz::cpx
