// The property bag that the expert fills and hands to the framework.
#pragma once

#include <windows.h>

#include <cstdint>

#include "bramble/CqzCS.h"
#include "expkit/com/CQZComObject.h"
#include "expkit/propbag/PropertyTable.h"
#include "qzcfghub/IqvSysPropertyBag.h"

namespace expkit {

class CqvDynamicPropertyBag : public IqvSysPropertyBag4, public CQZComObjectRootEx<> {
public:
    using Interfaces =
        InterfaceMap<IqvSysPropertyBag4, IqvSysPropertyBag3, IqvSysPropertyBag2, IqvSysPropertyBag>;

    HRESULT STDMETHODCALLTYPE GetPropertyTags(IqvSysEnumPropertyTag** tags) noexcept override;
    HRESULT STDMETHODCALLTYPE HasProperty(ULONG tag) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPropertyType(ULONG tag, ULONG* type) noexcept override;
    HRESULT STDMETHODCALLTYPE RemoveProperty(ULONG tag) noexcept override;
    HRESULT STDMETHODCALLTYPE RemoveAllProperties() noexcept override;

    HRESULT STDMETHODCALLTYPE SetBool(ULONG tag, BOOL value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetLong(ULONG tag, LONG value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetULong(ULONG tag, ULONG value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetDouble(ULONG tag, double value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetGuid(ULONG tag, const GUID& value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetString(ULONG tag, const wchar_t* value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetLocalTime(ULONG tag, const qvSysAttrLocalTime& value) noexcept override;

    HRESULT STDMETHODCALLTYPE GetBool(ULONG tag, BOOL* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetLong(ULONG tag, LONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetULong(ULONG tag, ULONG* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDouble(ULONG tag, double* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetGuid(ULONG tag, GUID* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetString(ULONG tag, BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetLocalTime(ULONG tag, qvSysAttrLocalTime* value) noexcept override;

    HRESULT STDMETHODCALLTYPE Clone(IqvSysPropertyBag** clone) noexcept override;
    HRESULT STDMETHODCALLTYPE ClearModified() noexcept override;
    HRESULT STDMETHODCALLTYPE GetModifiedTags(IqvSysEnumPropertyTag** tags) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTimestamp(ULONG tag, qvSysAttrTimestampUTC* value) noexcept override;
    HRESULT STDMETHODCALLTYPE SetTimestamp(ULONG tag, const qvSysAttrTimestampUTC& value) noexcept override;
    HRESULT STDMETHODCALLTYPE Lock() noexcept override;
    HRESULT STDMETHODCALLTYPE Unlock() noexcept override;
    HRESULT STDMETHODCALLTYPE ClearModifiedTag(ULONG tag, BOOL* anyStillModified) noexcept override;
    HRESULT STDMETHODCALLTYPE SetModifiedTag(ULONG tag) noexcept override;

protected:
    CqvDynamicPropertyBag() = default;
    ~CqvDynamicPropertyBag();

private:
    enum class Selection { kAll, kModified };

    HRESULT enumerate(Selection selection, IqvSysEnumPropertyTag** tags) noexcept;
    HRESULT set(ULONG tag, const CqvPropertyValue& value) noexcept;

    /// Leaves `value` alone when it fails.
    template <class T>
    HRESULT get(ULONG tag, T* value) noexcept;

    /// Answers what `use` makes of the tag's entry, under the lock.
    template <class Use>
    HRESULT withEntry(ULONG tag, Use use) noexcept;

    Bramble::CqzCS lock_;  ///< Guards everything below.
    PropertyTable table_;
    std::uint32_t keepCount_ = 0;  ///< The holds of the lock that a client keeps through Lock.
    DWORD keeper_ = 0;             ///< The thread that keeps them.
};

}  // namespace expkit
