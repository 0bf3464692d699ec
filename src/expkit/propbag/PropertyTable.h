// The contents of a property bag: one vector of entries in ascending tag order. Every request fills one, in
// no particular order, so an entry is plain bytes and an insertion is one block move. The strings lie end to
// end in one buffer, because a block for each makes the heap the main cost of listing a large system.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "qzcfghub/IqvSysPropertyBag.h"

namespace expkit {

/// Where a string lies in its table's buffer.
struct StoredText {
    std::size_t offset;
    std::size_t size;  ///< With the terminator, so 0 for a null string.
};

/// The alternatives are in the order of their type codes.
using CqvPropertyValue = std::variant<bool, LONG, ULONG, double, GUID, StoredText, qvSysAttrTimestampUTC>;

class PropertyTable {
public:
    struct Entry {
        ULONG type() const noexcept { return qvSysPropertyTypeBool + static_cast<ULONG>(value.index()); }

        ULONG tag;
        bool modified;
        CqvPropertyValue value;
    };

    PropertyTable();

    /// Entries and strings last until the table next changes. Only the marks may be written through these.
    std::span<Entry> entries() noexcept { return entries_; }
    Entry* find(ULONG tag) noexcept;
    const wchar_t* text(StoredText stored) const noexcept;

    /// Stores a copy of the value and marks its tag, or answers false if the tag holds another type. Neither
    /// that nor std::bad_alloc changes anything.
    [[nodiscard]] bool set(ULONG tag, const CqvPropertyValue& value);
    [[nodiscard]] bool setText(ULONG tag, const wchar_t* text);

    void erase(const Entry& entry) noexcept;
    void clear() noexcept;

private:
    std::vector<Entry>::iterator lowerBound(ULONG tag) noexcept;
    void dropText(CqvPropertyValue value) noexcept;

    std::vector<Entry> entries_;
    std::vector<wchar_t> texts_;
};

static_assert(std::is_trivially_copyable_v<PropertyTable::Entry>);

}  // namespace expkit
