#include "expkit/propbag/CqvDynamicPropertyBag.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "bramble/CqzBStr.h"
#include "expkit/com/Barrier.h"
#include "expkit/com/Enumerators.h"
#include "qz/cpx/AbsTime.h"
#include "qzcfghub/Results.h"

namespace expkit {
namespace {

using Entry = PropertyTable::Entry;

bool clearMarks(PropertyTable& table) noexcept {
    bool anyMarked = false;
    for (Entry& entry : table.entries()) anyMarked |= std::exchange(entry.modified, false);
    return anyMarked;
}

}  // namespace

template <class Use>
HRESULT CqvDynamicPropertyBag::withEntry(ULONG tag, Use use) noexcept {
    const std::scoped_lock lock(lock_);
    Entry* entry = table_.find(tag);
    return entry ? use(*entry) : QVSYS_E_PROP_NOT_EXIST;
}

template <class T>
HRESULT CqvDynamicPropertyBag::get(ULONG tag, T* value) noexcept {
    if (!value) return E_POINTER;
    return withEntry(tag, [&](const Entry& entry) {
        const T* stored = std::get_if<T>(&entry.value);
        if (!stored) return QVSYS_E_TYPE_MISMATCH;
        *value = *stored;
        return S_OK;
    });
}

HRESULT CqvDynamicPropertyBag::set(ULONG tag, const CqvPropertyValue& value) noexcept {
    const std::scoped_lock lock(lock_);
    return barrier([&] { return table_.set(tag, value) ? S_OK : QVSYS_E_TYPE_MISMATCH; });
}

HRESULT CqvDynamicPropertyBag::enumerate(Selection selection, IqvSysEnumPropertyTag** tags) noexcept {
    if (!tags) return E_POINTER;
    *tags = nullptr;
    const std::scoped_lock lock(lock_);
    return barrier([&] {
        TagVector selected;
        for (const Entry& entry : table_.entries()) {
            if (selection == Selection::kAll || entry.modified) selected.push_back(entry.tag);
        }
        if (selected.empty()) return S_FALSE;
        *tags = CqvSysEnumPropertyTagsSTL::createFromSorted(std::move(selected)).detach();
        return S_OK;
    });
}

CqvDynamicPropertyBag::~CqvDynamicPropertyBag() {
    // A client may let go of a bag that it has locked. Only the thread that entered a critical section may
    // leave it; the holds of another end with the section, for which nobody can be waiting any more.
    if (keepCount_ == 0 || keeper_ != GetCurrentThreadId()) return;
    for (; keepCount_ > 0; --keepCount_) lock_.unlock();
}

HRESULT CqvDynamicPropertyBag::GetPropertyTags(IqvSysEnumPropertyTag** tags) noexcept {
    return enumerate(Selection::kAll, tags);
}

HRESULT CqvDynamicPropertyBag::HasProperty(ULONG tag) noexcept {
    const std::scoped_lock lock(lock_);
    return table_.find(tag) ? S_OK : S_FALSE;
}

HRESULT CqvDynamicPropertyBag::GetPropertyType(ULONG tag, ULONG* type) noexcept {
    if (!type) return E_POINTER;
    return withEntry(tag, [&](const Entry& entry) {
        *type = entry.type();
        return S_OK;
    });
}

HRESULT CqvDynamicPropertyBag::RemoveProperty(ULONG tag) noexcept {
    return withEntry(tag, [&](const Entry& entry) {
        table_.erase(entry);
        return S_OK;
    });
}

HRESULT CqvDynamicPropertyBag::RemoveAllProperties() noexcept {
    const std::scoped_lock lock(lock_);
    table_.clear();
    return S_OK;
}

HRESULT CqvDynamicPropertyBag::SetBool(ULONG tag, BOOL value) noexcept {
    return set(tag, value != FALSE);
}

HRESULT CqvDynamicPropertyBag::SetLong(ULONG tag, LONG value) noexcept {
    return set(tag, value);
}

HRESULT CqvDynamicPropertyBag::SetULong(ULONG tag, ULONG value) noexcept {
    return set(tag, value);
}

HRESULT CqvDynamicPropertyBag::SetDouble(ULONG tag, double value) noexcept {
    return set(tag, value);
}

HRESULT CqvDynamicPropertyBag::SetGuid(ULONG tag, const GUID& value) noexcept {
    return set(tag, value);
}

HRESULT CqvDynamicPropertyBag::SetString(ULONG tag, const wchar_t* value) noexcept {
    const std::scoped_lock lock(lock_);
    return barrier([&] { return table_.setText(tag, value) ? S_OK : QVSYS_E_TYPE_MISMATCH; });
}

HRESULT CqvDynamicPropertyBag::SetLocalTime(ULONG /*tag*/, const qvSysAttrLocalTime& /*value*/) noexcept {
    return E_NOTIMPL;
}

HRESULT CqvDynamicPropertyBag::GetBool(ULONG tag, BOOL* value) noexcept {
    if (!value) return E_POINTER;
    bool stored = false;
    const HRESULT result = get(tag, &stored);
    *value = stored ? TRUE : FALSE;
    return result;
}

HRESULT CqvDynamicPropertyBag::GetLong(ULONG tag, LONG* value) noexcept {
    return get(tag, value);
}

HRESULT CqvDynamicPropertyBag::GetULong(ULONG tag, ULONG* value) noexcept {
    return get(tag, value);
}

HRESULT CqvDynamicPropertyBag::GetDouble(ULONG tag, double* value) noexcept {
    return get(tag, value);
}

HRESULT CqvDynamicPropertyBag::GetGuid(ULONG tag, GUID* value) noexcept {
    return get(tag, value);
}

HRESULT CqvDynamicPropertyBag::GetString(ULONG tag, BSTR* value) noexcept {
    if (!value) return E_POINTER;
    *value = nullptr;
    const std::scoped_lock lock(lock_);  // The text is the table's until it has been copied.
    return barrier([&] {
        StoredText stored{};
        const HRESULT result = get(tag, &stored);
        *value = CqzBStr(table_.text(stored)).detach();
        return result;
    });
}

HRESULT CqvDynamicPropertyBag::GetLocalTime(ULONG tag, qvSysAttrLocalTime* value) noexcept {
    if (!value) return E_POINTER;
    qvSysAttrTimestampUTC stored{};  // A failed read leaves the zero time, which has no date.
    const HRESULT result = get(tag, &stored);
    const auto local = qz::cpx::AbsTime::toLocalDateTime({stored.fraction, stored.seconds});
    *value = {local.year, local.month, local.day, local.hour, local.minute, local.second};
    return result;
}

HRESULT CqvDynamicPropertyBag::Clone(IqvSysPropertyBag** clone) noexcept {
    if (!clone) return E_POINTER;
    *clone = nullptr;
    const std::scoped_lock lock(lock_);
    return barrier([&] {
        auto copy = makeComObject<CqvDynamicPropertyBag>();
        copy->table_ = table_;
        clearMarks(copy->table_);
        *clone = copy.detach();
        return S_OK;
    });
}

HRESULT CqvDynamicPropertyBag::ClearModified() noexcept {
    const std::scoped_lock lock(lock_);
    return clearMarks(table_) ? S_OK : S_FALSE;
}

HRESULT CqvDynamicPropertyBag::GetModifiedTags(IqvSysEnumPropertyTag** tags) noexcept {
    return enumerate(Selection::kModified, tags);
}

HRESULT CqvDynamicPropertyBag::GetTimestamp(ULONG tag, qvSysAttrTimestampUTC* value) noexcept {
    return get(tag, value);
}

HRESULT CqvDynamicPropertyBag::SetTimestamp(ULONG tag, const qvSysAttrTimestampUTC& value) noexcept {
    return set(tag, value);
}

HRESULT CqvDynamicPropertyBag::Lock() noexcept {
    lock_.lock();
    ++keepCount_;
    keeper_ = GetCurrentThreadId();
    return S_OK;
}

HRESULT CqvDynamicPropertyBag::Unlock() noexcept {
    const std::scoped_lock lock(lock_);
    if (keepCount_ == 0) return E_FAIL;
    --keepCount_;
    lock_.unlock();
    return S_OK;
}

HRESULT CqvDynamicPropertyBag::ClearModifiedTag(ULONG tag, BOOL* anyStillModified) noexcept {
    const std::scoped_lock lock(lock_);
    const HRESULT result =
        withEntry(tag, [](Entry& entry) { return std::exchange(entry.modified, false) ? S_OK : S_FALSE; });
    if (anyStillModified) *anyStillModified = std::ranges::any_of(table_.entries(), &Entry::modified);
    return result;
}

HRESULT CqvDynamicPropertyBag::SetModifiedTag(ULONG tag) noexcept {
    return withEntry(tag, [](Entry& entry) {
        entry.modified = true;
        return S_OK;
    });
}

}  // namespace expkit
