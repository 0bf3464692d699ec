// The framework's own property bag: what it serves for a remote system, and what its clients fill in.
#pragma once

#include <windows.h>

#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "qzcfghub/IqvSysPropertyBag.h"
#include "standin/com/Object.h"
#include "standin/qzcfghub/Properties.h"

namespace standin {

class PropertyBag final : public com::Object<IqvSysPropertyBag4> {
public:
    /// Nothing is marked as modified.
    explicit PropertyBag(Properties values = {}) : values_(std::move(values)) {}

    HRESULT STDMETHODCALLTYPE GetPropertyTags(IqvSysEnumPropertyTag** tags) override;
    HRESULT STDMETHODCALLTYPE HasProperty(ULONG tag) override;
    HRESULT STDMETHODCALLTYPE GetPropertyType(ULONG tag, ULONG* type) override;
    HRESULT STDMETHODCALLTYPE RemoveProperty(ULONG tag) override;
    HRESULT STDMETHODCALLTYPE RemoveAllProperties() override;

    HRESULT STDMETHODCALLTYPE SetBool(ULONG tag, BOOL value) override;
    HRESULT STDMETHODCALLTYPE SetLong(ULONG tag, LONG value) override;
    HRESULT STDMETHODCALLTYPE SetULong(ULONG tag, ULONG value) override;
    HRESULT STDMETHODCALLTYPE SetDouble(ULONG tag, double value) override;
    HRESULT STDMETHODCALLTYPE SetGuid(ULONG tag, const GUID& value) override;
    HRESULT STDMETHODCALLTYPE SetString(ULONG tag, const wchar_t* value) override;
    HRESULT STDMETHODCALLTYPE SetTimestamp(ULONG tag, const qvSysAttrTimestampUTC& value) override;
    HRESULT STDMETHODCALLTYPE SetLocalTime(ULONG, const qvSysAttrLocalTime&) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetBool(ULONG tag, BOOL* value) override;
    HRESULT STDMETHODCALLTYPE GetLong(ULONG tag, LONG* value) override;
    HRESULT STDMETHODCALLTYPE GetULong(ULONG tag, ULONG* value) override;
    HRESULT STDMETHODCALLTYPE GetDouble(ULONG tag, double* value) override;
    HRESULT STDMETHODCALLTYPE GetGuid(ULONG tag, GUID* value) override;
    HRESULT STDMETHODCALLTYPE GetString(ULONG tag, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE GetTimestamp(ULONG tag, qvSysAttrTimestampUTC* value) override;
    HRESULT STDMETHODCALLTYPE GetLocalTime(ULONG, qvSysAttrLocalTime*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE Clone(IqvSysPropertyBag** clone) override;
    HRESULT STDMETHODCALLTYPE GetModifiedTags(IqvSysEnumPropertyTag** tags) override;
    HRESULT STDMETHODCALLTYPE ClearModified() override;
    HRESULT STDMETHODCALLTYPE ClearModifiedTag(ULONG tag, BOOL* anyStillModified) override;
    HRESULT STDMETHODCALLTYPE SetModifiedTag(ULONG tag) override;
    HRESULT STDMETHODCALLTYPE Lock() override;
    HRESULT STDMETHODCALLTYPE Unlock() override;

private:
    bool extends(REFIID iid) const noexcept override;

    template <class Body>
    HRESULT locked(std::string_view call, const Body& body) noexcept;
    template <class Stored, class Given>
    HRESULT set(std::string_view call, ULONG tag, const Given& value) noexcept;
    template <class Stored, class Wanted>
    HRESULT get(std::string_view call, ULONG tag, Wanted* value) noexcept;

    std::recursive_mutex mutex_;  ///< Guards the members below; a client keeps it from Lock to Unlock.
    Properties values_;
    std::set<ULONG> modified_;
    unsigned clientHolds_ = 0;
};

}  // namespace standin
