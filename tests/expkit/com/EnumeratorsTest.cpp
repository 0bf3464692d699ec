#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expkit/com/Enumerators.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/expkit/Raises.h"

namespace expkit {
namespace {

using Names = std::vector<std::wstring>;

/// Asks for `count` names in one call.
Names next(const ComPtr<IqvSysEnumStringList>& enumerator, ULONG count, HRESULT expected) {
    std::vector<BSTR> texts(count);
    ULONG fetched = 99;
    EXPECT_EQ(enumerator->Next(count, texts.data(), &fetched), expected);
    Names names;
    for (ULONG i = 0; i < fetched; ++i) {
        EXPECT_NE(texts.at(i), nullptr);
        names.emplace_back(CqzBStr(texts.at(i), true).view());
    }
    return names;
}

TEST(Enumerators, NamesComeInTheOrderGivenUntilTheyRunOut) {
    const auto names = CqvSysEnumItemNamesSTL::create({L"b", L"", L"a"});
    EXPECT_EQ(next(names, 5, S_FALSE), (Names{L"b", L"", L"a"}));
    EXPECT_EQ(next(names, 1, S_FALSE), Names{});
    EXPECT_EQ(names->Reset(), S_OK);
    EXPECT_EQ(next(names, 3, S_OK), (Names{L"b", L"", L"a"}));
}

TEST(Enumerators, TagsComeAscendingAndOnlyASingleOneNeedsNoCount) {
    const auto tags = CqvSysEnumPropertyTagsSTL::create({0x1003000, 0x1001000, 0x1002000});
    std::array<ULONG, 3> read{};
    ULONG fetched = 0;
    EXPECT_EQ(tags->Next(2, read.data(), nullptr), hr(0x80004003));
    EXPECT_EQ(tags->Next(1, nullptr, &fetched), hr(0x80004003));
    EXPECT_EQ(tags->Clone(nullptr), hr(0x80004003));

    EXPECT_EQ(tags->Next(1, &read[0], nullptr), S_OK);
    EXPECT_EQ(tags->Next(2, &read[1], &fetched), S_OK);
    EXPECT_THAT(read, testing::ElementsAre(0x1001000, 0x1002000, 0x1003000));

    EXPECT_TRUE(query<IqvSysEnumPropertyTag>(tags.get()));
    EXPECT_FALSE(query<IqvSysEnumStringList>(tags.get()));
}

TEST(Enumerators, SkipStopsAtTheEnd) {
    const auto names = CqvSysEnumItemNamesSTL::create({L"a", L"b", L"c"});
    EXPECT_EQ(names->Skip(1), S_OK);
    EXPECT_EQ(next(names, 1, S_OK), Names{L"b"});
    EXPECT_EQ(names->Skip(1), S_OK);
    EXPECT_EQ(names->Skip(0), S_OK);
    EXPECT_EQ(names->Skip(0xFFFFFFFF), S_FALSE);
    EXPECT_EQ(next(names, 1, S_FALSE), Names{});
}

TEST(Enumerators, ClonesKeepTheirOwnPositionAndOutliveTheirSource) {
    auto original = CqvSysEnumItemNamesSTL::create({L"a", L"b", L"c"});
    ComPtr<IqvSysEnumStringList> clone;
    ComPtr<IqvSysEnumStringList> cloneOfClone;
    original->Skip(1);
    ASSERT_EQ(original->Clone(clone.out()), S_OK);
    EXPECT_EQ(next(original, 2, S_OK), (Names{L"b", L"c"}));
    original.reset();

    EXPECT_EQ(next(clone, 1, S_OK), Names{L"b"});
    ASSERT_EQ(clone->Clone(cloneOfClone.out()), S_OK);
    clone.reset();
    EXPECT_EQ(next(cloneOfClone, 2, S_FALSE), Names{L"c"});
}

TEST(Enumerators, ANameThatCannotBeAllocatedTakesBackThoseBeforeIt) {
    const auto names = CqvSysEnumItemNamesSTL::create({L"a", L"b", L"c"});
    std::array<BSTR, 3> texts{};
    ULONG fetched = 99;
    const standin::AllocationWatch watch;
    std::optional<standin::AllocationFault> fault(std::in_place, 2);
    const HRESULT result = names->Next(3, texts.data(), &fetched);
    const bool fired = fault->fired();
    fault.reset();
    if (!fired) {
        for (BSTR text : texts) SysFreeString(text);
        GTEST_SKIP() << "this platform's BSTRs cannot be made to fail";
    }

    EXPECT_EQ(watch.totals().liveBlocks, 0U);
    EXPECT_EQ(result, hr(0x8007000E));
    EXPECT_EQ(fetched, 0U);
    EXPECT_THAT(texts, testing::Each(nullptr));
    EXPECT_EQ(next(names, 2, S_OK), (Names{L"b", L"c"}));
}

TEST(CopyToBSTR, CopiesUpToTheFirstNulAndNeedsSomewhereToPutIt) {
    CqzBStr copy;
    EXPECT_EQ(copyToBSTR(std::wstring(L"ab\0cd", 5), copy.out()), S_OK);
    EXPECT_EQ(copy.view(), L"ab");
    EXPECT_EQ(copyToBSTR(L"ab", nullptr), hr(0x80004003));
}

}  // namespace
}  // namespace expkit
