// Unicode full case folding for the Latin script: U+0041 to U+0232, U+1E00 to U+1E9B, the Roman numerals, the
// circled and full-width capitals, and the ligatures. All else, Greek and Cyrillic too, folds to itself.
#pragma once

#include <array>
#include <cstddef>

namespace qz::cpx {

/// What one UTF-16 code unit folds to.
struct Folding {
    std::array<wchar_t, 3> units;
    std::size_t length;
};

Folding foldCase(wchar_t unit) noexcept;

}  // namespace qz::cpx
