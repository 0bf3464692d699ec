// The chance in the hostile calls: choices, and values that are meant to hurt. A seed fixes all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>

#include "tools/host/Bag.h"

namespace host {

class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    std::size_t below(std::size_t limit) { return engine_() % limit; }
    bool oneIn(std::size_t odds) { return below(odds) == 0; }

    /// The choices must not be empty.
    template <class Range>
    auto among(const Range& choices) {
        return *std::next(std::begin(choices), static_cast<std::ptrdiff_t>(below(std::size(choices))));
    }

    template <class T>
    T among(std::initializer_list<T> choices) {
        return among<std::initializer_list<T>>(choices);
    }

    /// Small as often as not, and otherwise at some limit.
    std::uint32_t number();
    std::int32_t signedNumber() { return static_cast<std::int32_t>(number()); }
    double real();
    GUID guid();
    tSSTimeAbsolute time();
    std::wstring text();

    /// The text with one thing wrong.
    std::wstring spoil(std::wstring text);

    /// Mostly one of the catalogue's, at any index.
    std::uint32_t tag();

    PropertyValue value() { return valueOfType(below(std::variant_size_v<PropertyValue>)); }
    PropertyValue valueOfType(std::size_t type);

private:
    std::mt19937_64 engine_;
};

}  // namespace host
