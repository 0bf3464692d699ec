#include "expkit/propbag/PropertyTable.h"

#include <algorithm>
#include <cstddef>

#include "bramble/CqzBStr.h"

namespace expkit {
namespace {

/// Room for the properties of nearly every item.
constexpr std::size_t kUsualSize = 100;

void freeString(const CqvPropertyValue& value) noexcept {
    if (const auto* text = std::get_if<const wchar_t*>(&value)) SysFreeString(const_cast<BSTR>(*text));
}

}  // namespace

PropertyTable::PropertyTable() {
    entries_.reserve(kUsualSize);
}

PropertyTable::Entry* PropertyTable::find(ULONG tag) noexcept {
    const auto position = lowerBound(tag);
    return position != entries_.end() && position->tag == tag ? &*position : nullptr;
}

bool PropertyTable::set(ULONG tag, CqvPropertyValue value) {
    const auto position = lowerBound(tag);
    const bool present = position != entries_.end() && position->tag == tag;
    if (present && position->value.index() != value.index()) return false;

    CqzBStr copy;
    if (auto* text = std::get_if<const wchar_t*>(&value)) {
        copy = CqzBStr(*text);
        *text = copy.get();
    }

    const Entry entry{.tag = tag, .modified = true, .value = value};
    if (present) {
        freeString(position->value);
        *position = entry;
    } else {
        entries_.insert(position, entry);
    }
    (void)copy.detach();  // The table owns it now.
    return true;
}

void PropertyTable::erase(const Entry& entry) noexcept {
    freeString(entry.value);
    entries_.erase(entries_.begin() + (&entry - entries_.data()));
}

void PropertyTable::clear() noexcept {
    for (const Entry& entry : entries_) freeString(entry.value);
    entries_.clear();
}

std::vector<PropertyTable::Entry>::iterator PropertyTable::lowerBound(ULONG tag) noexcept {
    return std::ranges::lower_bound(entries_, tag, {}, &Entry::tag);
}

}  // namespace expkit
