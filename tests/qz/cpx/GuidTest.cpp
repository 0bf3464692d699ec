#include <gtest/gtest.h>

#include "qz/cpx/Exception.h"
#include "qz/cpx/Guid.h"

namespace qz::cpx {
namespace {

constexpr GUID kGuid{0x05E5B418, 0x0D25, 0x46AF, {0xB9, 0x5A, 0x1A, 0xF0, 0xAB, 0x2A, 0x94, 0x4C}};
constexpr const wchar_t* kText = L"{05E5B418-0D25-46AF-B95A-1AF0AB2A944C}";

void expectRefused(const std::wstring& text) {
    SCOPED_TRACE(testing::PrintToString(text));
    GUID guid = kGuid;
    EXPECT_EQ(Guid::fromWideText(text.c_str(), guid), 1);
    EXPECT_EQ(guid, GUID{});
    EXPECT_EQ(wstringToGuid(text), GUID{});
    EXPECT_THROW(Guid::fromString(text), exception::BadGuidString);
}

TEST(Guid, IsWrittenInBracesAndUpperCase) {
    StringBase text(L"replaced");
    Guid::toString(kGuid, text);
    EXPECT_STREQ(text.c_str(), kText);
    EXPECT_EQ(guidToWString(kGuid), kText);
}

TEST(Guid, IsReadInEitherCase) {
    for (const wchar_t* text : {kText, L"{05e5b418-0d25-46af-b95a-1af0ab2a944c}"}) {
        GUID guid{};
        EXPECT_EQ(Guid::fromWideText(text, guid), 0);
        EXPECT_EQ(guid, kGuid);
        EXPECT_EQ(wstringToGuid(text), kGuid);
        EXPECT_EQ(Guid::fromString(StringBase(text)), kGuid);
    }
}

TEST(Guid, AnythingButTheExactFormIsRefused) {
    const std::wstring good = kText;
    for (const std::wstring& text : {std::wstring(), good.substr(1, 36), good.substr(0, 37), good + L' '}) {
        expectRefused(text);
    }
    for (std::size_t position = 0; position < good.size(); ++position) {
        for (const wchar_t stray : {L'G', L'g', L' ', L'+', L'\0', L'\u0141'}) {
            expectRefused(std::wstring(good).replace(position, 1, 1, stray));
        }
    }

    GUID guid = kGuid;
    EXPECT_EQ(Guid::fromWideText(nullptr, guid), 1);
}

}  // namespace
}  // namespace qz::cpx
