// The contents of a property bag: one vector of entries in ascending tag order. Every request fills one, in
// no particular order, so an entry is plain bytes and an insertion is one block move. That is why the table,
// and not the entry, owns the strings.
#pragma once

#include <windows.h>

#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "qzcfghub/IqvSysPropertyBag.h"

namespace expkit {

/// The alternatives are in the order of their type codes. A string may be null.
using CqvPropertyValue = std::variant<bool, LONG, ULONG, double, GUID, const wchar_t*, qvSysAttrTimestampUTC>;

class PropertyTable {
public:
    struct Entry {
        ULONG type() const noexcept { return qvSysPropertyTypeBool + static_cast<ULONG>(value.index()); }

        ULONG tag;
        bool modified;
        CqvPropertyValue value;
    };

    PropertyTable();
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;
    ~PropertyTable() { clear(); }

    /// Entries last until the table next changes. Only their marks may be written through these.
    std::span<Entry> entries() noexcept { return entries_; }
    Entry* find(ULONG tag) noexcept;

    /// Stores a copy of the value and marks its tag, or answers false if the tag holds another type. Neither
    /// that nor std::bad_alloc changes anything.
    [[nodiscard]] bool set(ULONG tag, CqvPropertyValue value);

    void erase(const Entry& entry) noexcept;
    void clear() noexcept;

private:
    std::vector<Entry>::iterator lowerBound(ULONG tag) noexcept;

    std::vector<Entry> entries_;
};

static_assert(std::is_trivially_copyable_v<PropertyTable::Entry>);

}  // namespace expkit
