// A growing array in COM task memory, so that it can be handed to another module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "qz/cpx/SafeInteger.h"
#include "qz/cpx/TaskMemory.h"

namespace qz::cpx {

template <class T>
class Vector {
    using Elements = std::vector<T, TaskAllocator<T>>;

public:
    using value_type = T;
    using iterator = typename Elements::iterator;
    using const_iterator = typename Elements::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> elements) : elements_(elements) {}

    iterator begin() noexcept { return elements_.begin(); }
    iterator end() noexcept { return elements_.end(); }
    const_iterator begin() const noexcept { return elements_.begin(); }
    const_iterator end() const noexcept { return elements_.end(); }
    T& operator[](std::size_t index) noexcept { return elements_[index]; }
    const T& operator[](std::size_t index) const noexcept { return elements_[index]; }

    bool empty() const noexcept { return elements_.empty(); }
    std::size_t size() const noexcept { return elements_.size(); }
    std::size_t capacity() const noexcept { return elements_.capacity(); }

    void reserve(std::size_t count) { elements_.reserve(numericCast(count)); }
    void clear() noexcept { elements_.clear(); }

    /// A vector that cannot grow throws and stays as it was.
    void push_back(T element) {
        if (size() == capacity()) reserve(grownCapacity(numericCast(capacity())));
        elements_.push_back(std::move(element));
    }

    /// The capacity that a full vector grows to. Throws OutOfRange when 32 bits allow no more.
    static constexpr std::uint32_t grownCapacity(std::uint32_t current) {
        SafeInteger grown(current);
        if (current <= UINT32_MAX / 2) grown.doubleValue();
        return grown.add(1).value();
    }

private:
    Elements elements_;
};

}  // namespace qz::cpx
