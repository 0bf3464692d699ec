// The records in which an item keeps what it publishes. Each is bound at build time to the declaration of
// its tag, and carries the mode in which it is offered. They take no lock: their owner does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "expkit/com/HResultException.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "expkit/propbag/Tag.h"
#include "expkit/propbag/TagKindMap.h"

namespace expkit {

/// A mode and a value. The mode never changes, so it may be asked without the owner's lock.
template <const auto& kTag>
class Property {
public:
    using Value = typename std::remove_cvref_t<decltype(kTag)>::Value;

    explicit Property(Value value = {}, Mode mode = Mode::kStatic) : mode_(mode), value_(std::move(value)) {}
    explicit Property(Mode mode) : Property({}, mode) {}

    bool isOffered() const noexcept { return mode_ != Mode::kNotOffered; }

    /// Whether it is offered and the request touches it.
    bool isRequested(const TagVector& request) const noexcept {
        return isOffered() && touches(request, kTag);
    }

    const Value& value() const noexcept { return value_; }

    /// Answers whether the value changed.
    bool set(Value value) {
        if (value == value_) return false;
        value_ = std::move(value);
        return true;
    }

    void registerTags(TagKindMap& registry) const {
        if (isOffered()) kTag.forEachTag(1, [&](std::uint32_t tag) { registry.appendTag(mode_, tag); });
    }

    /// Adds its tags; for a list, those of the first `elements` entries and the count.
    void collectExportTags(TagSet& tags, std::size_t elements = 1) const {
        if (isOffered()) kTag.forEachTag(elements, [&](std::uint32_t tag) { tags.insert(tag); });
    }

    void addToBag(PropertyBagHandle& bag) const {
        if (!isOffered()) return;
        if constexpr (BagValue<Value>) {
            bag.set(kTag, value_);
        } else {
            bag.setList(kTag, value_);
        }
    }

    /// The value that an incoming bag holds for it.
    static Value readFrom(const PropertyBagHandle& bag) {
        if constexpr (BagValue<Value>) {
            return bag.get(kTag);
        } else {
            return bag.getList(kTag);
        }
    }

private:
    Mode mode_;
    Value value_;
};

/// A property that is never read on request, though its owner may assign it when it refreshes.
template <const auto& kTag>
class ConstantItemProperty : public Property<kTag> {
public:
    using typename Property<kTag>::Value;

    explicit ConstantItemProperty(Value value = {}, Mode mode = Mode::kStatic)
        : Property<kTag>(std::move(value), mode) {
        if (mode == Mode::kDynamic) throw UnexpectedException(kDynamicConstant);
    }

private:
    static constexpr RaiseSite kDynamicConstant{"ConstantItemProperty", 51};
};

/// A property that returns to the value it was built with when its source gives nothing.
template <const auto& kTag>
class ItemProperty : public Property<kTag> {
public:
    using typename Property<kTag>::Value;

    explicit ItemProperty(Value value = {}, Mode mode = Mode::kStatic)
        : Property<kTag>(value, mode), defaultValue_(std::move(value)) {}
    explicit ItemProperty(Mode mode) : ItemProperty({}, mode) {}

    /// Answers whether the value changed.
    bool set(std::optional<Value> value) {
        return Property<kTag>::set(std::move(value).value_or(defaultValue_));
    }

private:
    Value defaultValue_;
};

/// A property that is left out of bags while its source gives nothing. It starts absent.
template <const auto& kTag>
class OptionalItemProperty : private Property<kTag> {
    using Base = Property<kTag>;

public:
    using Base::collectExportTags, Base::isOffered, Base::isRequested, Base::readFrom, Base::registerTags;
    using typename Base::Value;

    explicit OptionalItemProperty(Mode mode = Mode::kStatic) : Base(mode) {}

    bool isPresent() const noexcept { return present_; }

    /// Zero or empty while absent.
    using Base::value;

    /// Answers whether the value or its presence changed.
    bool set(std::optional<Value> newValue) {
        const bool presenceChanged = std::exchange(present_, newValue.has_value()) != newValue.has_value();
        return Base::set(std::move(newValue).value_or(Value{})) || presenceChanged;
    }

    void addToBag(PropertyBagHandle& bag) const {
        if (present_) Base::addToBag(bag);
    }

private:
    bool present_ = false;
};

/// A view of several properties, through which an owner states their order once.
template <class... Properties>
class PropertyGroup {
public:
    explicit PropertyGroup(const Properties&... properties) noexcept : properties_(properties...) {}

    void registerTags(TagKindMap& registry) const {
        std::apply([&](const auto&... property) { (property.registerTags(registry), ...); }, properties_);
    }

    void addToBag(PropertyBagHandle& bag) const {
        std::apply([&](const auto&... property) { (property.addToBag(bag), ...); }, properties_);
    }

private:
    std::tuple<const Properties&...> properties_;
};

}  // namespace expkit
