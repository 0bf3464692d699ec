#include "morwen/driver/Decimal.h"

#include <algorithm>

namespace nQZMorwen100 {

tDecimal parseDecimal(std::wstring_view text) noexcept {
    std::wstring_view rest = text.substr(std::min(text.find_first_not_of(L" \t\n\v\f\r"), text.size()));
    const bool negative = rest.starts_with(L'-');
    if (negative || rest.starts_with(L'+')) rest.remove_prefix(1);

    const std::wstring_view digits = rest.substr(0, rest.find_first_not_of(L"0123456789"));
    if (digits.empty()) return {.rest = text};
    rest.remove_prefix(digits.size());

    std::uint64_t magnitude = 0;
    for (const wchar_t digit : digits) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - L'0');
        if (magnitude > UINT32_MAX) return {.value = UINT32_MAX, .rest = rest};
    }
    const auto value = static_cast<std::uint32_t>(magnitude);
    return {.value = negative ? 0 - value : value, .isExact = !negative, .rest = rest};
}

}  // namespace nQZMorwen100
