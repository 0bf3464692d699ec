// A property bag: typed values by tag, and a mark on each tag that was modified. Every method may be called
// from any thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qzcfghub/IqvSysEnum.h"

enum qvSysPropertyType : ULONG {
    qvSysPropertyTypeBool = 1,
    qvSysPropertyTypeLong = 2,
    qvSysPropertyTypeULong = 3,
    qvSysPropertyTypeDouble = 4,
    qvSysPropertyTypeGuid = 5,
    qvSysPropertyTypeString = 6,
    qvSysPropertyTypeTimestamp = 7,
};

/// Seconds since 1904-01-01 UTC, as a 128-bit fixed-point number.
struct qvSysAttrTimestampUTC {
    std::uint64_t fraction;
    std::int64_t seconds;
};

/// Every field is 0xFFFFFFFF when there is no time.
struct qvSysAttrLocalTime {
    ULONG year, month, day, hour, minute, second;
};

static_assert(sizeof(qvSysAttrTimestampUTC) == 16 && offsetof(qvSysAttrTimestampUTC, seconds) == 8);
static_assert(sizeof(qvSysAttrLocalTime) == 24);

struct IqvSysPropertyBag : IUnknown {
    static constexpr IID kIid{0x3E2F201D, 0xCABE, 0x466F, {0x93, 0xAE, 0x50, 0x22, 0x44, 0xC1, 0x8D, 0xDE}};

    /// S_FALSE, and no enumerator, for an empty bag.
    virtual HRESULT STDMETHODCALLTYPE GetPropertyTags(IqvSysEnumPropertyTag** tags) = 0;
    /// S_OK or S_FALSE.
    virtual HRESULT STDMETHODCALLTYPE HasProperty(ULONG tag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyType(ULONG tag, ULONG* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveProperty(ULONG tag) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllProperties() = 0;

    // A set marks its tag. A tag keeps its type for as long as it is in the bag.
    virtual HRESULT STDMETHODCALLTYPE SetBool(ULONG tag, BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLong(ULONG tag, LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetULong(ULONG tag, ULONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDouble(ULONG tag, double value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetGuid(ULONG tag, const GUID& value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetString(ULONG tag, const wchar_t* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLocalTime(ULONG tag, const qvSysAttrLocalTime& value) = 0;

    virtual HRESULT STDMETHODCALLTYPE GetBool(ULONG tag, BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLong(ULONG tag, LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetULong(ULONG tag, ULONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDouble(ULONG tag, double* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGuid(ULONG tag, GUID* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetString(ULONG tag, BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLocalTime(ULONG tag, qvSysAttrLocalTime* value) = 0;
};

struct IqvSysPropertyBag2 : IqvSysPropertyBag {
    static constexpr IID kIid{0xE275E061, 0x297B, 0x4463, {0xA5, 0xF1, 0x5D, 0x2D, 0x9D, 0x8F, 0x38, 0x98}};

    /// A bag with the same values and no marks.
    virtual HRESULT STDMETHODCALLTYPE Clone(IqvSysPropertyBag** clone) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearModified() = 0;
    /// S_FALSE, and no enumerator, when nothing is marked.
    virtual HRESULT STDMETHODCALLTYPE GetModifiedTags(IqvSysEnumPropertyTag** tags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTimestamp(ULONG tag, qvSysAttrTimestampUTC* value) = 0;
};

struct IqvSysPropertyBag3 : IqvSysPropertyBag2 {
    static constexpr IID kIid{0xB122AAB9, 0x2F03, 0x4E75, {0xA0, 0xD1, 0xA0, 0xF7, 0xC7, 0xDF, 0x28, 0x38}};

    virtual HRESULT STDMETHODCALLTYPE SetTimestamp(ULONG tag, const qvSysAttrTimestampUTC& value) = 0;
    /// Keeps other threads out until the same thread calls Unlock.
    virtual HRESULT STDMETHODCALLTYPE Lock() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
};

struct IqvSysPropertyBag4 : IqvSysPropertyBag3 {
    static constexpr IID kIid{0x9F3973B1, 0x2DAD, 0x4ED7, {0x98, 0xE5, 0xDF, 0x0B, 0xDA, 0x39, 0x41, 0x4C}};

    /// `anyStillModified` may be null.
    virtual HRESULT STDMETHODCALLTYPE ClearModifiedTag(ULONG tag, BOOL* anyStillModified) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetModifiedTag(ULONG tag) = 0;
};
