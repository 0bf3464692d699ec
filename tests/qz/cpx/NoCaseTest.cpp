#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "qz/cpx/CaseFolding.h"
#include "qz/cpx/NoCase.h"

namespace qz::cpx {
namespace {

/// The common and full mappings of Unicode's table, whose lines read "00DF; F; 0073 0073; # NAME".
std::map<unsigned, std::wstring> readUnicodeFoldings() {
    std::map<unsigned, std::wstring> foldings;
    std::ifstream table(UNICODE_CASE_FOLDING);
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        unsigned code = 0;
        char kind = 0;
        char separator = 0;
        fields >> std::hex >> code >> separator >> kind >> separator;
        if (kind != 'C' && kind != 'F') continue;
        for (unsigned folded = 0; fields >> folded;) foldings[code] += static_cast<wchar_t>(folded);
    }
    return foldings;
}

bool isInFoldedRange(unsigned unit) {
    constexpr std::pair<unsigned, unsigned> kRanges[] = {{0x0041, 0x0232}, {0x1E00, 0x1E9B},
                                                         {0x2160, 0x216F}, {0x24B6, 0x24CF},
                                                         {0xFB00, 0xFB06}, {0xFF21, 0xFF3A}};
    return std::ranges::any_of(kRanges,
                               [unit](auto range) { return unit >= range.first && unit <= range.second; });
}

TEST(CaseFolding, AgreesWithUnicodeInTheLatinRangesAndChangesNothingElse) {
    const auto unicode = readUnicodeFoldings();
    ASSERT_FALSE(unicode.empty()) << UNICODE_CASE_FOLDING " is missing: install the package unicode-data";

    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const auto unit = static_cast<wchar_t>(code);
        const bool folds = isInFoldedRange(code) && unicode.contains(code);
        const Folding folding = foldCase(unit);
        ASSERT_EQ(std::wstring(folding.units.data(), folding.length),
                  folds ? unicode.at(code) : std::wstring{unit})
            << "U+" << std::hex << code;
    }
}

TEST(NoCase, OrdersTextsByTheirFoldedForms) {
    const struct {
        std::wstring a;
        std::wstring b;
        int order;
    } cases[] = {
        {L"", L"", 0},
        {L"a", L"", 1},
        {L"abc", L"ABD", -1},
        {L"dev", L"DEV1", -1},
        {L"_", L"A", -1},
        {L"STRASSE", L"stra\u00DFe", 0},
        {L"s\u00DF", L"\u00DFS", 0},
        {L"\uFB00i", L"F\uFB01", 0},
        {L"\u00DF", L"s", 1},
        {L"\u00DF", L"st", -1},
        {L"\u0391", L"\u03B1", -1},
        {L"\uFF21", L"z", 1},
        {{L'a', L'\0', L'b'}, {L'A', L'\0', L'C'}, -1},
    };
    for (const auto& [a, b, order] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::pair(a, b)));
        EXPECT_EQ(compareNoCase(a, b), order);
        EXPECT_EQ(compareNoCase(b.data(), b.data() + b.size(), a.data(), a.data() + a.size()), -order);
    }
}

TEST(NoCase, FindsTheFirstMatchFromTheStartIndex) {
    const struct {
        std::wstring text;
        std::wstring pattern;
        std::size_t start;
        std::ptrdiff_t index;
    } cases[] = {
        {L"myDev1", L"DEV", 0, 2},   {L"myDev1", L"DEV", 2, 2},
        {L"myDev1", L"DEV", 3, -1},  {L"myDev1", L"DEV12", 0, -1},
        {L"myDev1", L"1", 7, -1},    {L"myDev1", L"", 0, -1},
        {L"aaab", L"AAB", 0, 1},     {L"\u00DF-o\uFB03ce", L"FFIC", 0, 3},
        {L"MASSE", L"\u00DF", 0, 2}, {L"ma\u00DF", L"AS", 0, 1},
        {L"ma\u00DF", L"S", 0, -1},
    };
    for (const auto& [text, pattern, start, index] : cases) {
        EXPECT_EQ(findNoCase(text.data(), text.size(), start, pattern.data(), pattern.size()), index)
            << testing::PrintToString(std::pair(text, pattern)) << " from " << start;
    }
}

}  // namespace
}  // namespace qz::cpx
