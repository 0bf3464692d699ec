// The typed values of storage and device attributes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "qzqtafu/Types.h"

namespace nQZYBJ100 {

/// Holds a value of any attribute type, or none.
class tValuePtr {
public:
    using tVariant = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, double,
                                  nQZQTAS100::tCaseInsensitiveBasicString, std::vector<std::int32_t>,
                                  std::vector<double>, std::vector<std::wstring>>;

    tValuePtr() = default;
    explicit tValuePtr(tVariant value) noexcept : value_(std::move(value)) {}

    /// Null when the value is of another type.
    template <class T>
    const T* as() const noexcept {
        return std::get_if<T>(&value_);
    }

    tVariant& variant() noexcept { return value_; }
    const tVariant& variant() const noexcept { return value_; }

private:
    tVariant value_;
};

/// A value that is always a T. A device that is asked to fill it with another type refuses.
template <class T>
class tValue : public tValuePtr {
public:
    explicit tValue(T value = {}) { variant().template emplace<T>(std::move(value)); }

    T& get() { return std::get<T>(variant()); }
};

}  // namespace nQZYBJ100
