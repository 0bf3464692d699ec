#include "expkit/propbag/PropertyTable.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace expkit {
namespace {

// Room for the properties of most items.
constexpr std::size_t kUsualEntries = 64;
constexpr std::size_t kUsualCharacters = 256;

}  // namespace

PropertyTable::PropertyTable() {
    entries_.reserve(kUsualEntries);
    texts_.reserve(kUsualCharacters);
}

PropertyTable::Entry* PropertyTable::find(ULONG tag) noexcept {
    const auto position = lowerBound(tag);
    return position != entries_.end() && position->tag == tag ? &*position : nullptr;
}

const wchar_t* PropertyTable::text(StoredText stored) const noexcept {
    return stored.size == 0 ? nullptr : &texts_[stored.offset];
}

bool PropertyTable::set(ULONG tag, const CqvPropertyValue& value) {
    const auto position = lowerBound(tag);
    if (position == entries_.end() || position->tag != tag) {
        entries_.insert(position, {.tag = tag, .modified = true, .value = value});
        return true;
    }
    if (position->value.index() != value.index()) return false;
    position->modified = true;
    dropText(std::exchange(position->value, value));
    return true;
}

bool PropertyTable::setText(ULONG tag, const wchar_t* text) {
    // The room comes first, so that nothing can fail once the entry is in.
    const std::size_t size = text ? std::wcslen(text) + 1 : 0;
    if (size > texts_.capacity() - texts_.size()) texts_.reserve(2 * texts_.size() + size);
    if (!set(tag, StoredText{texts_.size(), size})) return false;
    texts_.insert(texts_.end(), text, text + size);
    return true;
}

void PropertyTable::erase(const Entry& entry) noexcept {
    dropText(entry.value);
    entries_.erase(entries_.begin() + (&entry - entries_.data()));
}

void PropertyTable::clear() noexcept {
    entries_.clear();
    texts_.clear();
}

std::vector<PropertyTable::Entry>::iterator PropertyTable::lowerBound(ULONG tag) noexcept {
    return std::ranges::lower_bound(entries_, tag, {}, &Entry::tag);
}

/// Closes the gap, so that a bag that is edited for long does not grow.
void PropertyTable::dropText(CqvPropertyValue value) noexcept {
    const auto* dropped = std::get_if<StoredText>(&value);
    if (!dropped) return;
    const auto first = texts_.begin() + static_cast<std::ptrdiff_t>(dropped->offset);
    texts_.erase(first, first + static_cast<std::ptrdiff_t>(dropped->size));
    for (Entry& entry : entries_) {
        auto* other = std::get_if<StoredText>(&entry.value);
        if (other && other->offset > dropped->offset) other->offset -= dropped->size;
    }
}

}  // namespace expkit
