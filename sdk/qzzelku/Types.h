// The plain values that the platform and the driver's libraries exchange.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

/// A GUID as four words, in the memory layout of a Windows GUID. All zero means "none".
struct tSSGUID {
    std::array<std::uint32_t, 4> words{};

    friend auto operator<=>(const tSSGUID&, const tSSGUID&) = default;
};

/// Seconds since 1904-01-01 UTC, as a 128-bit fixed-point number.
struct tSSTimeAbsolute {
    std::uint64_t fraction = 0;
    std::int64_t seconds = 0;

    friend bool operator==(const tSSTimeAbsolute&, const tSSTimeAbsolute&) = default;
};

static_assert(sizeof(tSSGUID) == 16 && sizeof(tSSTimeAbsolute) == 16);
