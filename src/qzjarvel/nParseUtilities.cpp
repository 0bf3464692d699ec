#include "qzjarvel/nParseUtilities.h"

#include "qzvosk/StatusAdapters.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nParseUtilities {
namespace {

using nQZVOSK000::tStatusRecord;

constexpr std::wstring_view kBlanks = L" \t\r\n\f\v";
constexpr std::size_t kNone = std::wstring_view::npos;

void appendTokens(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& tokens) {
    std::size_t start = text.find_first_not_of(kBlanks);
    while (start != kNone) {
        // An empty separator would be found everywhere, and never be got past.
        const std::size_t end = separator.empty() ? kNone : text.find(separator, start);
        const std::wstring_view token = text.substr(start, end - start);
        if (!token.empty()) tokens.emplace_back(token.substr(0, token.find_last_not_of(kBlanks) + 1));
        if (end == kNone) return;
        start = text.find_first_not_of(kBlanks, end + separator.size());
    }
}

}  // namespace

void tokenize(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& tokens,
              tStatusRecord& status) {
    if (status.isFatal()) return;
    tokens.clear();
    setStatus(status, checkAllocation([&] { appendTokens(text, separator, tokens); }));
}

void tokenize(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& tokens,
              nQZTRQ100::tStatus2& status) {
    tokenize(text, separator, tokens, nQZVOSK000::tStatusRecordAdapter(status).record());
}

void toDecimal(std::uint32_t number, std::string& text, tStatusRecord& status) {
    if (status.isFatal()) return;
    setStatus(status, checkAllocation([&] { text = std::to_string(number); }));
}

void toDecimalW(std::uint32_t number, std::wstring& text, tStatusRecord& status) {
    if (status.isFatal()) return;
    setStatus(status, checkAllocation([&] { text = std::to_wstring(number); }));
}

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nParseUtilities
