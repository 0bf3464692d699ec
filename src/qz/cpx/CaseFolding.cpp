/*
 * Folds one UTF-16 code unit by looking it up in two sorted tables. The first holds runs of
 * letters that fold to a single unit at a fixed distance, the second holds units that fold to
 * several. `foldCase` tries the runs first, then the expansions, and otherwise returns the unit
 * unchanged. Units are taken one by one, so the halves of a surrogate pair fold to themselves.
 */
#include "qz/cpx/CaseFolding.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qz::cpx {
namespace {

/// Every `step`th code unit from `first` to `last` folds to the one that lies `distance` further on.
struct Run {
    // Both ends are inclusive.
    wchar_t first;
    wchar_t last;
    int step;
    // Negative where the folded letter has the lower code: U+0178 goes 0x79 back to U+00FF.
    int distance;
};

/// Consecutive capitals, whose small letters are consecutive from `folded` on.
constexpr Run block(wchar_t first, wchar_t last, wchar_t folded) {
    return {first, last, 1, folded - first};
}

/// Capitals that are each followed by their small letter.
constexpr Run pairs(wchar_t first, wchar_t last) {
    // From U+0100, U+0102 lies an even distance away and folds to U+0103. U+0103 lies an odd
    // distance away, is already small, and matches nothing.
    return {first, last, 2, 1};
}

constexpr Run single(wchar_t unit, wchar_t folded) {
    return block(unit, unit, folded);
}

// Runs must be in order and must not overlap, because the search looks at one candidate only. The
// gaps count as well: U+00D7, the multiplication sign, lies between two blocks, and the units of
// `kExpansions` must stay outside every run, or they would never be reached.
constexpr Run kRuns[] = {
    block(0x0041, 0x005A, 0x0061), single(0x00B5, 0x03BC),        block(0x00C0, 0x00D6, 0x00E0),
    block(0x00D8, 0x00DE, 0x00F8), pairs(0x0100, 0x012E),         pairs(0x0132, 0x0136),
    pairs(0x0139, 0x0147),         pairs(0x014A, 0x0176),         single(0x0178, 0x00FF),
    pairs(0x0179, 0x017D),         single(0x017F, 0x0073),        single(0x0181, 0x0253),
    pairs(0x0182, 0x0184),         single(0x0186, 0x0254),        single(0x0187, 0x0188),
    block(0x0189, 0x018A, 0x0256), single(0x018B, 0x018C),        single(0x018E, 0x01DD),
    single(0x018F, 0x0259),        single(0x0190, 0x025B),        single(0x0191, 0x0192),
    single(0x0193, 0x0260),        single(0x0194, 0x0263),        single(0x0196, 0x0269),
    single(0x0197, 0x0268),        single(0x0198, 0x0199),        single(0x019C, 0x026F),
    single(0x019D, 0x0272),        single(0x019F, 0x0275),        pairs(0x01A0, 0x01A4),
    single(0x01A6, 0x0280),        single(0x01A7, 0x01A8),        single(0x01A9, 0x0283),
    single(0x01AC, 0x01AD),        single(0x01AE, 0x0288),        single(0x01AF, 0x01B0),
    block(0x01B1, 0x01B2, 0x028A), pairs(0x01B3, 0x01B5),         single(0x01B7, 0x0292),
    single(0x01B8, 0x01B9),        single(0x01BC, 0x01BD),        single(0x01C4, 0x01C6),
    single(0x01C5, 0x01C6),        single(0x01C7, 0x01C9),        single(0x01C8, 0x01C9),
    single(0x01CA, 0x01CC),        pairs(0x01CB, 0x01DB),         pairs(0x01DE, 0x01EE),
    single(0x01F1, 0x01F3),        pairs(0x01F2, 0x01F4),         single(0x01F6, 0x0195),
    single(0x01F7, 0x01BF),        pairs(0x01F8, 0x021E),         single(0x0220, 0x019E),
    pairs(0x0222, 0x0232),         pairs(0x1E00, 0x1E94),         single(0x1E9B, 0x1E61),
    block(0x2160, 0x216F, 0x2170), block(0x24B6, 0x24CF, 0x24D0), block(0xFF21, 0xFF3A, 0xFF41),
};

/// A code unit that folds to several.
struct Expansion {
    wchar_t unit;
    // At most three units, the capacity of `Folding::units`. The copy in `foldCase` would cut off
    // a longer text silently.
    std::wstring_view folded;
};

constexpr Expansion kExpansions[] = {
    {0x00DF, L"ss"},      {0x0130, L"i\u0307"}, {0x0149, L"\u02BCn"}, {0x01F0, L"j\u030C"},
    {0x1E96, L"h\u0331"}, {0x1E97, L"t\u0308"}, {0x1E98, L"w\u030A"}, {0x1E99, L"y\u030A"},
    {0x1E9A, L"a\u02BE"}, {0xFB00, L"ff"},      {0xFB01, L"fi"},      {0xFB02, L"fl"},
    {0xFB03, L"ffi"},     {0xFB04, L"ffl"},     {0xFB05, L"st"},      {0xFB06, L"st"},
};

// The binary searches depend on this order. The checks do not notice runs that overlap.
static_assert(std::ranges::is_sorted(kRuns, {}, &Run::last));
static_assert(std::ranges::is_sorted(kExpansions, {}, &Expansion::unit));

}  // namespace

Folding foldCase(wchar_t unit) noexcept {
    // Finds the first run that ends at or after the unit, the only one that can contain it.
    const Run* run = std::ranges::lower_bound(kRuns, unit, {}, &Run::last);
    // The lower bound has to be tested too: for U+00D7 the search yields the run from U+00D8, and
    // with a step of 1 the remainder alone would accept it.
    if (run != std::end(kRuns) && unit >= run->first && (unit - run->first) % run->step == 0) {
        return {{static_cast<wchar_t>(unit + run->distance)}, 1};
    }

    Folding folding{{unit}, 1};
    const Expansion* expansion = std::ranges::lower_bound(kExpansions, unit, {}, &Expansion::unit);
    if (expansion != std::end(kExpansions) && expansion->unit == unit) {
        // `copy` returns the number of units written, so U+FB03 gives the length 3 and U+00DF the
        // length 2.
        folding.length = expansion->folded.copy(folding.units.data(), folding.units.size());
    }
    return folding;
}

}  // namespace qz::cpx
