// Reads a number as the C library's unsigned conversion does on Windows, but alike on every platform.
#pragma once

#include <cstdint>
#include <string_view>

namespace nQZMorwen100 {

struct tDecimal {
    std::uint32_t value = 0;  ///< The largest value on overflow; wrapped after a minus sign.
    bool isExact = false;     ///< There were digits, with neither of those.
    std::wstring_view rest;   ///< What follows the digits.
};

/// Skips blanks and a sign, and stops at the first character that is not a digit.
tDecimal parseDecimal(std::wstring_view text) noexcept;

}  // namespace nQZMorwen100
