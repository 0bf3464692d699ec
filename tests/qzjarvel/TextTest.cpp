/*
 * Tests the text helpers: splitting, number formatting, conversion between wide and ANSI text, and
 * the making of a library name. Results come back through an output argument, and a status links
 * the calls: once it holds an error, the conversions and the splitting after it leave their
 * outputs as they were. Injected faults check that failures end up in that status rather than as
 * exceptions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qzjarvel/nLibrary.h"
#include "qzjarvel/nParseUtilities.h"
#include "qzjarvel/nString.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"

namespace nQZMorwen100::nQZJARVEL_1_0 {
namespace {

using nQZTRQ100::tStatus2;
using Tokens = std::vector<std::wstring>;

TEST(Tokenize, GivesTrimmedTokensAndNeverAnEmptyOne) {
    // The separator counts as a whole: with `::`, `a::b:c:: d:` keeps the single colons in `b:c`
    // and `d:`. An empty separator splits nothing, and the text is still trimmed.
    const struct {
        const wchar_t* text;
        const wchar_t* separator;
        Tokens tokens;
    } cases[] = {{L" a , , b ", L",", {L"a", L"b"}},
                 {L"abc", L",", {L"abc"}},
                 {L",,a,", L",", {L"a"}},
                 {L"\t\r\na b\f\v,c", L",", {L"a b", L"c"}},
                 {L"", L",", {}},
                 {L" \t", L",", {}},
                 {L"a::b:c:: d:", L"::", {L"a", L"b:c", L"d:"}},
                 {L"a  b", L" ", {L"a", L"b"}},
                 {L" a b ", L"", {L"a b"}}};
    for (const auto& [text, separator, expected] : cases) {
        Tokens tokens{L"stale"};
        tStatus2 status;
        nParseUtilities::tokenize(text, separator, tokens, status);
        EXPECT_EQ(tokens, expected) << text;
        EXPECT_EQ(status.code, 0);
    }
}

TEST(Text, NumbersReplaceTheContent) {
    nQZVOSK000::tStatusRecord status;
    std::string narrow = "stale";
    std::wstring wide = L"stale";
    nParseUtilities::toDecimal(0, narrow, status);
    nParseUtilities::toDecimalW(0xFFFFFFFF, wide, status);
    EXPECT_EQ(narrow, "0");
    EXPECT_EQ(wide, L"4294967295");
}

TEST(Text, ALibraryNameGoesThroughTheAnsiCodePageAndBack) {
    tStatus2 status;
    std::string narrow;
    std::wstring wide;
    nString::toNarrow(L"caf\u00E9\u20AC", narrow, status);
    // These are the bytes of code page 1252, where 0xE9 is the accented e and 0x80 the euro sign.
    EXPECT_EQ(narrow, "caf\xE9\x80");
    // `narrow` is input and output at once, so the argument must be read before the result
    // overwrites it. The name gains a `u` at its end.
    nLibrary::makeLibraryName(narrow, narrow, status);
    nString::toWide(narrow, wide, status);
    EXPECT_EQ(wide, L"caf\u00E9\u20ACu");

    nString::toWide("", wide, status);
    EXPECT_EQ(wide, L"");
    EXPECT_EQ(status.code, 0);
}

TEST(Text, AFailureLeavesItsResultAloneAndStopsLaterCalls) {
    tStatus2 status;
    std::string narrow = "kept";
    std::wstring wide = L"kept";
    Tokens tokens{L"kept"};
    const standin::AllocationFault fault(1);
    nString::toWide("a", wide, status);
    nString::toNarrow(L"a", narrow, status);
    nLibrary::makeLibraryName("a", narrow, status);
    nParseUtilities::tokenize(L"a", L",", tokens, status);
    EXPECT_EQ(status.code, -50352);
    EXPECT_EQ(narrow, "kept");
    EXPECT_EQ(wide, L"kept");
    EXPECT_EQ(tokens, Tokens{L"kept"});
}

TEST(Text, EveryAllocationThatFailsIsReportedAndNoneIsThrown) {
    const std::wstring text = L"a first token that is long, and a second that is too";
    for (std::size_t nth = 1;; ++nth) {
        tStatus2 status;
        std::string narrow;
        std::wstring wide;
        Tokens tokens;
        // Made after the outputs, so that its count starts with the calls under test. Each round
        // fails the next allocation; when `nth` lies beyond the last one, nothing fires and the
        // loop ends.
        const standin::AllocationFault fault(nth);
        nString::toNarrow(text, narrow, status);
        nLibrary::makeLibraryName(narrow, narrow, status);
        nString::toWide(narrow, wide, status);
        nParseUtilities::tokenize(wide, L",", tokens, status);
        if (!fault.fired()) {
            EXPECT_EQ(tokens.size(), 2U);
            break;
        }
        EXPECT_EQ(status.code, -50352) << "allocation " << nth;
    }
}

// Only our own Win32 layer can be made to fail.
#ifndef _WIN32
TEST(Text, ARefusalToMeasureOrToConvertIsReported) {
    // The first call asks for the length and the second converts. Each direction has its own
    // status, because an error from one would stop the other.
    for (const std::size_t nth : {1U, 2U}) {
        const standin::CallFault widening({.call = "MultiByteToWideChar", .nth = nth});
        const standin::CallFault narrowing({.call = "WideCharToMultiByte", .nth = nth});
        tStatus2 wideStatus, narrowStatus;
        std::string narrow;
        std::wstring wide;
        nString::toWide("a", wide, wideStatus);
        nString::toNarrow(L"a", narrow, narrowStatus);
        EXPECT_EQ(wideStatus.code, -200811);
        EXPECT_EQ(narrowStatus.code, -200810);
    }
}
#endif

}  // namespace
}  // namespace nQZMorwen100::nQZJARVEL_1_0
