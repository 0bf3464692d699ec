// Typed access to a property bag, ours or the framework's. Every failure of the bag is thrown as an
// HResultException, so callers write straight-line code.
#pragma once

#include <windows.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "expkit/com/ComPtr.h"
#include "expkit/propbag/Tag.h"
#include "expkit/propbag/TagIterator.h"
#include "qzcfghub/IqvSysPropertyBag.h"

namespace expkit {

using BagPtr = ComPtr<IqvSysPropertyBag4>;

class PropertyBagHandle {
public:
    /// Refuses a null bag.
    explicit PropertyBagHandle(ComPtr<IqvSysPropertyBag4> bag);

    /// Refuses null, and an object that is not a property bag.
    static PropertyBagHandle from(IUnknown* object);

    /// A new, empty bag.
    static PropertyBagHandle create();

    PropertyBagHandle clone() const;
    const ComPtr<IqvSysPropertyBag4>& bag() const noexcept { return bag_; }

    bool getBool(std::uint32_t tag) const;
    std::int32_t getLong(std::uint32_t tag) const;
    std::uint32_t getULong(std::uint32_t tag) const;
    double getDouble(std::uint32_t tag) const;
    GUID getGuid(std::uint32_t tag) const;
    std::wstring getString(std::uint32_t tag) const;
    qz::cpx::AbsTime getTimestamp(std::uint32_t tag) const;

    void setBool(std::uint32_t tag, bool value);
    void setLong(std::uint32_t tag, std::int32_t value);
    void setULong(std::uint32_t tag, std::uint32_t value);
    void setDouble(std::uint32_t tag, double value);
    void setGuid(std::uint32_t tag, const GUID& value);
    void setString(std::uint32_t tag, const std::wstring& value);
    HRESULT setString(std::uint32_t tag, const std::wstring& value, std::nothrow_t) noexcept;
    void setTimestamp(std::uint32_t tag, const qz::cpx::AbsTime& value);

    template <class T>
    bool has(Tag<T> tag) const noexcept {
        return bag_->HasProperty(tag.id) == S_OK;
    }

    template <class T>
    T get(Tag<T> tag) const {
        return (this->*accessors<T>().first)(tag.id);
    }

    template <class T>
    void set(Tag<T> tag, const std::type_identity_t<T>& value) {
        (this->*accessors<T>().second)(tag.id, value);
    }

    template <class T>
    std::optional<T> getOptional(Tag<T> tag) const {
        return has(tag) ? std::optional(get(tag)) : std::nullopt;
    }

    template <class T>
    T getAt(Tag<T> field, std::size_t index) const {
        requireReadable(index);
        return get(field[index]);
    }

    template <class T>
    void setAt(Tag<T> field, const std::type_identity_t<T>& value, std::size_t index) {
        requireWritable(index);
        set(field[index], value);
    }

    /// Reads a list, and refuses a negative count. An optional field that the bag lacks is taken from the
    /// same position of `defaults`.
    template <class List>
    typename List::Value getList(const List& list, const typename List::Value& defaults = {}) const {
        // The count comes from outside, so the list grows only by the elements that are really there.
        const std::size_t size = requireCount(get(list.count));
        typename List::Value entries;
        for (std::size_t i = 0; i < size; ++i) {
            auto& entry = entries.emplace_back();
            list.forEachField([&](const auto& field) {
                const bool omitted =
                    field.use == FieldUse::kOptional && i < defaults.size() && !has(field.tag[i]);
                field.of(entry) = omitted ? field.of(defaults[i]) : getAt(field.tag, i);
            });
        }
        return entries;
    }

    /// Writes a list in place of the one that the bag holds, if any.
    template <class List>
    void setList(const List& list, const typename List::Value& entries) {
        const auto oldSize = getOptional(list.count).value_or(0);
        for (std::size_t i = entries.size(); std::cmp_less(i, oldSize); ++i) removeAt(list, i);
        set(list.count, static_cast<decltype(oldSize)>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            list.forEachField([&](const auto& field) { setAt(field.tag, field.of(entries[i]), i); });
        }
    }

    void removeAt(const auto& list, std::size_t index) {
        list.forEachField([&](const auto& field) { remove(field.tag[index].id); });
    }

    void clearModified();

    TagIterator tagsBegin() const;
    TagIterator modifiedTagsBegin() const;
    static TagIterator tagsEnd() noexcept { return {}; }

    TagVector tags() const { return collectTags(tagsBegin(), tagsEnd()); }
    TagVector modifiedTags() const { return collectTags(modifiedTagsBegin(), tagsEnd()); }

private:
    template <BagValue T>
    static constexpr auto accessors() noexcept {
        using Self = PropertyBagHandle;
        using Time = qz::cpx::AbsTime;
        constexpr void (Self::*kSetString)(std::uint32_t, const std::wstring&) = &Self::setString;
        if constexpr (std::same_as<T, bool>) return std::pair(&Self::getBool, &Self::setBool);
        if constexpr (std::same_as<T, std::int32_t>) return std::pair(&Self::getLong, &Self::setLong);
        if constexpr (std::same_as<T, std::uint32_t>) return std::pair(&Self::getULong, &Self::setULong);
        if constexpr (std::same_as<T, double>) return std::pair(&Self::getDouble, &Self::setDouble);
        if constexpr (std::same_as<T, GUID>) return std::pair(&Self::getGuid, &Self::setGuid);
        if constexpr (std::same_as<T, std::wstring>) return std::pair(&Self::getString, kSetString);
        if constexpr (std::same_as<T, Time>) return std::pair(&Self::getTimestamp, &Self::setTimestamp);
    }

    static void requireReadable(std::size_t index);
    static void requireWritable(std::size_t index);
    static std::size_t requireCount(std::int64_t count);

    void remove(std::uint32_t tag);

    ComPtr<IqvSysPropertyBag4> bag_;
};

/// Reads a string, and answers the bag's result where getString would throw it.
HRESULT bstrToWString(const PropertyBagHandle& bag, std::uint32_t tag, std::wstring& value);

}  // namespace expkit
