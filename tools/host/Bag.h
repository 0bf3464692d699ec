// A property bag, by bare tag and plain value. Copies share the bag. A call that fails throws, and none of
// them is subject to injected faults.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "qzcfghub/IqvSysPropertyBag.h"
#include "standin/com/Failure.h"
#include "standin/com/Ptr.h"
#include "standin/qzcfghub/Properties.h"

namespace host {

using standin::Properties;
using standin::PropertyValue;
using Tags = std::vector<std::uint32_t>;

class Bag {
public:
    /// No bag at all.
    Bag() = default;

    /// A new bag of the framework's with every value marked as modified. A literal's type is the value's:
    /// `Bag{{0x101F000, L"Dev2"}, {0x100B000, 3}, {0x2026000, 1U}}`.
    Bag(std::initializer_list<Properties::value_type> values) : Bag(request(values)) {}
    static Bag request(const Properties& values = {});

    /// Takes a reference of its own; null gives no bag.
    static Bag wrap(IUnknown* bag);

    explicit operator bool() const noexcept { return static_cast<bool>(bag_); }
    IqvSysPropertyBag4* raw() const noexcept { return bag_.get(); }

    bool has(std::uint32_t tag) const;
    PropertyValue value(std::uint32_t tag) const;

    template <class T>
    T get(std::uint32_t tag) const {
        const PropertyValue held = value(tag);
        if (const T* typed = std::get_if<T>(&held)) return *typed;
        throw std::runtime_error("property " + standin::com::toHex(tag) + " has another type");
    }

    template <class T>
    std::optional<T> find(std::uint32_t tag) const {
        return has(tag) ? std::optional(get<T>(tag)) : std::nullopt;
    }

    Properties values() const;
    Tags modifiedTags() const;

    Bag& set(std::uint32_t tag, const PropertyValue& value);
    Bag& remove(std::uint32_t tag);

    /// A copy in which `changes` are set and nothing else is marked: what a tool sends after an edit.
    Bag with(const Properties& changes) const;

private:
    IqvSysPropertyBag4& bag() const;

    standin::com::Ptr<IqvSysPropertyBag4> bag_;
};

}  // namespace host
