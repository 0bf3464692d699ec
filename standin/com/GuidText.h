// A GUID as "{0123ABCD-0123-ABCD-0123-456789ABCDEF}".
#pragma once

#include <windows.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin::com {
namespace detail {

using GuidBytes = std::array<std::uint8_t, sizeof(GUID)>;

constexpr std::wstring_view kGuidPattern = L"{########-####-####-####-############}";
constexpr std::wstring_view kDigits = L"0123456789ABCDEF";

/// Which byte each pair of digits shows: the first three fields are little-endian.
constexpr GuidBytes kByteOrder{3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace detail

inline std::wstring toText(const GUID& guid) {
    const auto bytes = std::bit_cast<detail::GuidBytes>(guid);
    std::wstring text(detail::kGuidPattern);
    for (const std::uint8_t index : detail::kByteOrder) {
        text[text.find(L'#')] = detail::kDigits[bytes[index] / 16U];
        text[text.find(L'#')] = detail::kDigits[bytes[index] % 16U];
    }
    return text;
}

/// Takes exactly what toText gives.
inline std::optional<GUID> parseGuid(std::wstring_view text) {
    if (text.size() != detail::kGuidPattern.size()) return std::nullopt;
    detail::GuidBytes bytes{};
    for (std::size_t at = 0, digits = 0; at < text.size(); ++at) {
        if (detail::kGuidPattern[at] != L'#') continue;
        std::uint8_t& byte = bytes[detail::kByteOrder[digits++ / 2]];
        byte = static_cast<std::uint8_t>(std::size_t{byte} * 16 + detail::kDigits.find(text[at]));
    }
    const auto guid = std::bit_cast<GUID>(bytes);
    return toText(guid) == text ? std::optional(guid) : std::nullopt;
}

}  // namespace standin::com
