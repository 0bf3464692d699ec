// Comparing and searching text without regard to case, whatever the locale. Texts count as their case
// foldings (see CaseFolding.h), so two that are equal may differ in length.
#pragma once

#include <cstddef>
#include <string_view>

namespace qz::cpx {

/// -1, 0 or 1, by the order of the folded code units.
int compareNoCase(std::wstring_view a, std::wstring_view b) noexcept;

inline int compareNoCase(const wchar_t* a, const wchar_t* aEnd, const wchar_t* b,
                         const wchar_t* bEnd) noexcept {
    return compareNoCase({a, aEnd}, {b, bEnd});
}

/// The index of the first match at or after `start`, or -1. A match covers at least one whole character of
/// the text, so an empty pattern is never found, and neither is "s" in a sharp s.
std::ptrdiff_t findNoCase(std::wstring_view text, std::wstring_view pattern, std::size_t start = 0) noexcept;

inline std::ptrdiff_t findNoCase(const wchar_t* text, std::size_t textLength, std::size_t start,
                                 const wchar_t* pattern, std::size_t patternLength) noexcept {
    return findNoCase({text, textLength}, {pattern, patternLength}, start);
}

}  // namespace qz::cpx
