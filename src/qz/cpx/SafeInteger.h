// Unsigned 32-bit arithmetic for sizes. A result that does not fit throws OutOfRange.
#pragma once

#include <cstdint>
#include <utility>

#include "qz/cpx/Exception.h"

namespace qz::cpx {

constexpr std::uint32_t numericCast(std::uint64_t value) {
    if (!std::in_range<std::uint32_t>(value)) throw exception::OutOfRange();
    return static_cast<std::uint32_t>(value);
}

/// An operation that throws leaves the value as it was.
class SafeInteger {
public:
    constexpr explicit SafeInteger(std::uint32_t value) noexcept : value_(value) {}

    static constexpr SafeInteger product(std::uint32_t a, std::uint32_t b) {
        return SafeInteger(numericCast(std::uint64_t{a} * b));
    }

    static constexpr SafeInteger sum(std::uint32_t a, std::uint32_t b) {
        return SafeInteger(numericCast(std::uint64_t{a} + b));
    }

    constexpr SafeInteger& multiplyBy(std::uint32_t factor) { return *this = product(value_, factor); }
    constexpr SafeInteger& add(std::uint32_t addend) { return *this = sum(value_, addend); }
    constexpr SafeInteger& doubleValue() { return multiplyBy(2); }

    constexpr std::uint32_t value() const noexcept { return value_; }

private:
    std::uint32_t value_;
};

}  // namespace qz::cpx
