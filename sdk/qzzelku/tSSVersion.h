// A version packed into one word, so that a later version is a larger number.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include "Linkage.h"

/// From the top: major (8 bits), minor (4), update (4), phase (2) and build (14).
struct tSSVersion {
    using Text = std::array<char, 24>;

    std::uint32_t word = 0;

    /// Terminated text such as "18.6.0f1".
    QZZELKU_API Text toString() const noexcept;

    friend auto operator<=>(const tSSVersion&, const tSSVersion&) = default;
};

static_assert(sizeof(tSSVersion) == 4);
