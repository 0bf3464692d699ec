// The framework as its clients see it. A method whose meaning this project does not depend on is named
// after its slot.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "Linkage.h"
#include "qzcfghub/IqvSysEnum.h"
#include "qzcfghub/IqvSysNotificationHandler.h"
#include "qzcfghub/IqvSysPropertyBag.h"
#include "qzcfghub/IqvSysPropertyBagCollection.h"

struct IqvSysFramework : IUnknown {
    static constexpr IID kIid{0x7E52B0D4, 0x98A1, 0x4C36, {0xA7, 0xED, 0x5B, 0x14, 0xF2, 0xC9, 0x83, 0x60}};

    /// The bags of the items of the system at `address`.
    virtual HRESULT STDMETHODCALLTYPE GetPropertyBags(const wchar_t* address, IqvSysEnumObject** bags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyBagsFor(const wchar_t* address, ULONG mode,
                                                         IqvSysPropertyBag* filter,
                                                         IqvSysEnumObject** bags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStrings(const wchar_t* address, IqvSysEnumStringList** strings) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItemPropertyBag(const wchar_t* item, IUnknown** bag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetObjects(const wchar_t* address, IqvSysEnumObject** objects) = 0;
    /// A null handler unregisters. `context` comes back with every notification.
    virtual HRESULT STDMETHODCALLTYPE RegisterNotificationHandler(const wchar_t* address,
                                                                  IqvSysNotificationHandler* handler,
                                                                  void* context) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestItemTags(IqvSysPropertyBag* bag, ULONG count, const ULONG* tags,
                                                      BOOL flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyBag(IUnknown** bag) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetItemU32(const wchar_t* item, ULONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method13(const wchar_t* first, const wchar_t* second, ULONG value,
                                               ULONG* flag, BSTR* firstText, BSTR* secondText) = 0;
    /// Checks, and unless `validateOnly` writes, the modified values of a bag that the framework served.
    virtual HRESULT STDMETHODCALLTYPE ApplyPropertyBag(IqvSysPropertyBag* bag, BOOL validateOnly, ULONG* flag,
                                                       BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method15(const wchar_t* first, const wchar_t* second,
                                               const wchar_t* third) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method16(IqvSysPropertyBag* bag, ULONG value, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method17(const wchar_t* item, BOOL flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method22(const wchar_t* item, BOOL flag, ULONG value, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method23(const wchar_t* first, const wchar_t* second, BOOL flag,
                                               const wchar_t* third, IqvSysPropertyBag* bag) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method24(const wchar_t* first, const wchar_t* second, BOOL flag,
                                               const wchar_t* third) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method25(const wchar_t* first, const wchar_t* second) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method26(const wchar_t* item, std::uintptr_t value, ULONG* number,
                                               BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method27(BOOL flag) = 0;
};

struct IqvSysFrameworkExtensionA : IqvSysFramework {
    static constexpr IID kIid{0x1AA54089, 0x6E10, 0x4A5B, {0x87, 0x0D, 0xB2, 0x84, 0x24, 0xFC, 0x37, 0x4B}};

    virtual HRESULT STDMETHODCALLTYPE Method28(IqvSysPropertyBag* bag, BOOL first, BOOL second, ULONG* flag,
                                               BSTR* text) = 0;
    // NOLINTBEGIN(bugprone-virtual-near-miss): named after their slots, they override nothing.
    virtual HRESULT STDMETHODCALLTYPE Reserved29() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved30() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved31() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved32() = 0;
    // NOLINTEND(bugprone-virtual-near-miss)
    virtual HRESULT STDMETHODCALLTYPE Method33(const wchar_t* item, IqvSysPropertyBag* bag, BOOL flag,
                                               BSTR* text, IUnknown** result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Method34(const wchar_t* item, ULONG value, ULONG* flag, BSTR* text) = 0;
};

struct qvSysImportEntry {
    const wchar_t* name;
    const wchar_t* detail;
    ULONG action;
};

static_assert(sizeof(qvSysImportEntry) == 24 && offsetof(qvSysImportEntry, action) == 16);

struct IqvSysFrameworkExtensionB : IqvSysFrameworkExtensionA {
    static constexpr IID kIid{0x265BBDB2, 0xF3AB, 0x431E, {0xBE, 0xDB, 0xFE, 0xA1, 0x6E, 0x7A, 0xFB, 0x25}};

    virtual HRESULT STDMETHODCALLTYPE Method35(const wchar_t* address, IqvSysEnumObject** bags) = 0;
    /// `results` is filled also when the import fails.
    virtual HRESULT STDMETHODCALLTYPE ImportItems(const wchar_t* name, IqvSysPropertyBagList* bags,
                                                  IqvSysPropertyBagList* moreBags, ULONG value,
                                                  ULONG entryCount, const qvSysImportEntry* entries,
                                                  BOOL flag, ULONG* inOutFlag,
                                                  IqvSysEnumObject** results) = 0;
};

struct IqvSysFrameworkExtensionC : IUnknown {
    static constexpr IID kIid{0x121CA7DA, 0x7A6B, 0x48A5, {0xB7, 0xDC, 0xD4, 0xAC, 0xBC, 0x6A, 0xCA, 0xC6}};

    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Method4(const wchar_t* item, ULONG value, BSTR* text) = 0;
};

extern "C" QZCFGHUB_API HRESULT qzsysInstantiateFramework2(ULONG flags, ULONG version,
                                                           IqvSysFramework** framework);
