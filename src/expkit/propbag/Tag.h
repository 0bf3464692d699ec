// Typed keys into a property bag. A property is declared once, as a Tag or a ListTag; how it is registered,
// written, read back and recognised in a request all follow from that declaration.
#pragma once

#include <windows.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "expkit/Types.h"
#include "qz/cpx/AbsTime.h"

namespace expkit {

/// The low twelve bits of a tag index the elements of a list.
inline constexpr std::uint32_t kTagIndexMask = 0xFFF;
inline constexpr std::size_t kMaxListSize = 4095;

constexpr std::uint32_t propertyOf(std::uint32_t tag) noexcept {
    return tag & ~kTagIndexMask;
}

template <class T, class... Types>
concept OneOf = (std::same_as<T, Types> || ...);

template <class T>
concept BagValue = OneOf<T, bool, std::int32_t, std::uint32_t, double, GUID, std::wstring, qz::cpx::AbsTime>;

template <BagValue T>
struct Tag {
    using Value = T;

    /// The tag of one element, where this is the tag of a list's field.
    constexpr Tag operator[](std::size_t index) const noexcept {
        return {id + static_cast<std::uint32_t>(index)};
    }

    /// Whether `tag` names this property, whatever its index.
    constexpr bool covers(std::uint32_t tag) const noexcept { return propertyOf(tag) == id; }

    constexpr void forEachTag(std::size_t /*elements*/, auto&& visit) const { visit(id); }

    std::uint32_t id;
};

/// Whether an incoming bag has to carry a field for every element.
enum class FieldUse { kRequired, kOptional };

/// One member of the records of a list.
template <class Record, BagValue T>
struct Field {
    using Entry = Record;

    constexpr Field(std::uint32_t id, T Record::*recordMember, FieldUse fieldUse = FieldUse::kRequired)
        : tag{id}, member(recordMember), use(fieldUse) {}

    constexpr auto& of(auto& record) const noexcept { return record.*member; }

    Tag<T> tag;
    T Record::*member;
    FieldUse use;
};

/// The only field of a list of plain values.
template <BagValue T>
struct Elements {
    using Entry = T;
    static constexpr FieldUse use = FieldUse::kRequired;

    constexpr explicit Elements(std::uint32_t id) : tag{id} {}

    static constexpr auto& of(auto& value) noexcept { return value; }

    Tag<T> tag;
};

/// A list: a tag for its length, and one for each field, to which an element's index is added.
template <OneOf<std::int32_t, std::uint32_t> Count, class First, class... Others>
struct ListTag {
    using Entry = typename First::Entry;
    using Value = std::vector<Entry>;

    constexpr ListTag(Tag<Count> countTag, First first, Others... others)
        : count(countTag), fields(first, others...) {}

    constexpr void forEachField(auto&& visit) const {
        std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
    }

    /// The tag of the field that holds `member`.
    template <class T, std::same_as<Entry> Record>
    constexpr Tag<T> tagOf(T Record::*member) const {
        Tag<T> found{};
        forEachField([&](const auto& field) {
            if constexpr (std::same_as<decltype(field.tag), Tag<T>>) {
                if (field.member == member) found = field.tag;
            }
        });
        return found;
    }

    /// Whether `tag` is the count, or a field of any element.
    constexpr bool covers(std::uint32_t tag) const noexcept {
        bool covered = tag == count.id;
        forEachField([&](const auto& field) { covered = covered || field.tag.covers(tag); });
        return covered;
    }

    /// Visits the tags of a list with that many elements: field by field, and the count last.
    constexpr void forEachTag(std::size_t elements, auto&& visit) const {
        forEachField([&](const auto& field) {
            for (std::size_t i = 0; i < elements; ++i) visit(field.tag[i].id);
        });
        visit(count.id);
    }

    Tag<Count> count;
    std::tuple<First, Others...> fields;
};

/// Whether a request touches any of these properties, with whatever index.
bool touches(const TagVector& request, const auto&... properties) noexcept {
    return std::ranges::any_of(request, [&](std::uint32_t tag) { return (properties.covers(tag) || ...); });
}

/// Whether a request holds exactly one of these tags.
template <class... T>
bool holds(const TagVector& request, Tag<T>... tags) noexcept {
    return std::ranges::any_of(request, [&](std::uint32_t tag) { return ((tag == tags.id) || ...); });
}

}  // namespace expkit
