#include "standin/qzcfghub/PropertyBag.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "qzcfghub/Results.h"
#include "standin/com/Bstr.h"
#include "standin/com/EntryPoint.h"
#include "standin/qzcfghub/Enumerator.h"

namespace standin {

using TagEnumerator = Enumerator<IqvSysEnumPropertyTag>;

template <class Body>
HRESULT PropertyBag::locked(std::string_view call, const Body& body) noexcept {
    return com::entryPoint(call, [&] {
        const std::scoped_lock lock(mutex_);
        return body();
    });
}

template <class Stored, class Given>
HRESULT PropertyBag::set(std::string_view call, ULONG tag, const Given& value) noexcept {
    return locked(call, [&] {
        auto* stored = std::get_if<Stored>(&values_.try_emplace(tag, Stored{}).first->second);
        if (!stored) return QVSYS_E_TYPE_MISMATCH;
        *stored = value;
        modified_.insert(tag);
        return S_OK;
    });
}

template <class Stored, class Wanted>
HRESULT PropertyBag::get(std::string_view call, ULONG tag, Wanted* value) noexcept {
    return locked(call, [&] {
        if (!value) return E_POINTER;
        const auto found = values_.find(tag);
        if (found == values_.end()) return QVSYS_E_PROP_NOT_EXIST;
        const auto* stored = std::get_if<Stored>(&found->second);
        if (!stored) return QVSYS_E_TYPE_MISMATCH;

        if constexpr (std::is_same_v<Stored, std::wstring>) {
            *value = com::Bstr::copyOf(*stored);
        } else if constexpr (std::is_same_v<Stored, tSSTimeAbsolute>) {
            *value = {stored->fraction, stored->seconds};
        } else {
            *value = *stored;
        }
        return S_OK;
    });
}

bool PropertyBag::extends(REFIID iid) const noexcept {
    return iid == IqvSysPropertyBag::kIid || iid == IqvSysPropertyBag2::kIid ||
           iid == IqvSysPropertyBag3::kIid;
}

HRESULT PropertyBag::GetPropertyTags(IqvSysEnumPropertyTag** tags) {
    return locked("GetPropertyTags", [&] {
        std::vector<ULONG> list;
        for (const auto& [tag, value] : values_) list.push_back(tag);
        return TagEnumerator::handOut(std::move(list), tags);
    });
}

HRESULT PropertyBag::HasProperty(ULONG tag) {
    noteCall("HasProperty");
    const std::scoped_lock lock(mutex_);
    return values_.contains(tag) ? S_OK : S_FALSE;
}

HRESULT PropertyBag::GetPropertyType(ULONG tag, ULONG* type) {
    return locked("GetPropertyType", [&] {
        if (!type) return E_POINTER;
        const auto found = values_.find(tag);
        if (found == values_.end()) return QVSYS_E_PROP_NOT_EXIST;
        *type = qvSysPropertyTypeBool + static_cast<ULONG>(found->second.index());
        return S_OK;
    });
}

HRESULT PropertyBag::RemoveProperty(ULONG tag) {
    return locked("RemoveProperty", [&] {
        modified_.erase(tag);
        return values_.erase(tag) != 0 ? S_OK : QVSYS_E_PROP_NOT_EXIST;
    });
}

HRESULT PropertyBag::RemoveAllProperties() {
    return locked("RemoveAllProperties", [&] {
        modified_.clear();
        values_.clear();
        return S_OK;
    });
}

HRESULT PropertyBag::SetBool(ULONG tag, BOOL value) {
    return set<bool>("SetBool", tag, value != FALSE);
}

HRESULT PropertyBag::SetLong(ULONG tag, LONG value) {
    return set<std::int32_t>("SetLong", tag, value);
}

HRESULT PropertyBag::SetULong(ULONG tag, ULONG value) {
    return set<std::uint32_t>("SetULong", tag, value);
}

HRESULT PropertyBag::SetDouble(ULONG tag, double value) {
    return set<double>("SetDouble", tag, value);
}

HRESULT PropertyBag::SetGuid(ULONG tag, const GUID& value) {
    return set<GUID>("SetGuid", tag, value);
}

HRESULT PropertyBag::SetString(ULONG tag, const wchar_t* value) {
    return set<std::wstring>("SetString", tag, value ? value : L"");
}

HRESULT PropertyBag::SetTimestamp(ULONG tag, const qvSysAttrTimestampUTC& value) {
    return set<tSSTimeAbsolute>("SetTimestamp", tag, tSSTimeAbsolute{value.fraction, value.seconds});
}

HRESULT PropertyBag::GetBool(ULONG tag, BOOL* value) {
    return get<bool>("GetBool", tag, value);
}

HRESULT PropertyBag::GetLong(ULONG tag, LONG* value) {
    return get<std::int32_t>("GetLong", tag, value);
}

HRESULT PropertyBag::GetULong(ULONG tag, ULONG* value) {
    return get<std::uint32_t>("GetULong", tag, value);
}

HRESULT PropertyBag::GetDouble(ULONG tag, double* value) {
    return get<double>("GetDouble", tag, value);
}

HRESULT PropertyBag::GetGuid(ULONG tag, GUID* value) {
    return get<GUID>("GetGuid", tag, value);
}

HRESULT PropertyBag::GetString(ULONG tag, BSTR* value) {
    return get<std::wstring>("GetString", tag, value);
}

HRESULT PropertyBag::GetTimestamp(ULONG tag, qvSysAttrTimestampUTC* value) {
    return get<tSSTimeAbsolute>("GetTimestamp", tag, value);
}

HRESULT PropertyBag::Clone(IqvSysPropertyBag** clone) {
    return locked("Clone", [&] {
        if (!clone) return E_POINTER;
        *clone = com::make<PropertyBag>(values_).detach();
        return S_OK;
    });
}

HRESULT PropertyBag::GetModifiedTags(IqvSysEnumPropertyTag** tags) {
    return locked("GetModifiedTags", [&] {
        return TagEnumerator::handOut({modified_.begin(), modified_.end()}, tags);
    });
}

HRESULT PropertyBag::ClearModified() {
    return locked("ClearModified", [&] { return std::exchange(modified_, {}).empty() ? S_FALSE : S_OK; });
}

HRESULT PropertyBag::ClearModifiedTag(ULONG tag, BOOL* anyStillModified) {
    return locked("ClearModifiedTag", [&] {
        const bool wasModified = modified_.erase(tag) != 0;
        if (anyStillModified) *anyStillModified = !modified_.empty();
        if (!values_.contains(tag)) return QVSYS_E_PROP_NOT_EXIST;
        return wasModified ? S_OK : S_FALSE;
    });
}

HRESULT PropertyBag::SetModifiedTag(ULONG tag) {
    return locked("SetModifiedTag", [&] {
        if (!values_.contains(tag)) return QVSYS_E_PROP_NOT_EXIST;
        modified_.insert(tag);
        return S_OK;
    });
}

HRESULT PropertyBag::Lock() {
    noteCall("Lock");
    mutex_.lock();
    ++clientHolds_;
    return S_OK;
}

HRESULT PropertyBag::Unlock() {
    noteCall("Unlock");
    const std::scoped_lock lock(mutex_);
    if (clientHolds_ == 0) return E_FAIL;
    --clientHolds_;
    mutex_.unlock();
    return S_OK;
}

}  // namespace standin
