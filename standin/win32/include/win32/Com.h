// Result codes, identifiers, the basic COM interfaces, task memory and BSTRs.
#pragma once

#include "Base.h"

#define STDMETHODCALLTYPE

using HRESULT = LONG;

constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr auto E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr auto E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr auto E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr auto E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr auto E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr auto E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr auto E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr auto E_INVALIDARG = static_cast<HRESULT>(0x80070057);

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using REFIID = const IID&;

// Not constexpr, because on Windows they come from a library.
SYSTEM_API const IID IID_IUnknown;
SYSTEM_API const IID IID_ISupportErrorInfo;

using OLECHAR = wchar_t;
using BSTR = OLECHAR*;

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;
};

/// Takes this thread's error object away; S_FALSE when it has none.
SYSTEM_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
SYSTEM_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);

SYSTEM_API void* CoTaskMemAlloc(SIZE_T size);
SYSTEM_API void* CoTaskMemRealloc(void* block, SIZE_T size);
SYSTEM_API void CoTaskMemFree(void* block);

SYSTEM_API BSTR SysAllocString(const OLECHAR* text);
SYSTEM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
SYSTEM_API void SysFreeString(BSTR text);
SYSTEM_API UINT SysStringLen(BSTR text);
