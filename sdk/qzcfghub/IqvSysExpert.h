// The interfaces through which the framework talks to an expert.
//
// Initialize comes first and Uninitialize last, and neither overlaps another call. Between them any method
// may be called from any thread. A method that yields a list answers S_FALSE, and no enumerator, when the
// list is empty. A `text` output may be null unless its method says otherwise; after a failure it holds
// the expert's wording of the error, if the expert has one.
#pragma once

#include <windows.h>

#include "qzcfghub/IqvSysBinaryImage.h"
#include "qzcfghub/IqvSysEnum.h"
#include "qzcfghub/IqvSysNotificationHandler.h"
#include "qzcfghub/IqvSysPropertyBag.h"
#include "qzcfghub/IqvSysPropertyBagCollection.h"

struct IqvSysExpertInfo : IUnknown {
    static constexpr IID kIid{0x9C257614, 0x172D, 0x4D5D, {0x81, 0xBB, 0x3D, 0x4F, 0x72, 0xBD, 0x30, 0xA4}};

    virtual HRESULT STDMETHODCALLTYPE GetExpertId(GUID* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVersionString(BSTR* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetShortName(BSTR* name) = 0;
};

struct IqvSysExpert : IqvSysExpertInfo {
    static constexpr IID kIid{0xB259235B, 0x6978, 0x4402, {0x89, 0x10, 0xE1, 0x9E, 0x12, 0x95, 0xF3, 0x26}};

    virtual HRESULT STDMETHODCALLTYPE Initialize() = 0;
    virtual HRESULT STDMETHODCALLTYPE Uninitialize() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllItemProperties(IqvSysPropertyBagCollection* bags) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumItemNames(IqvSysEnumStringList** names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItemProperties(const wchar_t* name, IqvSysPropertyBag** bag) = 0;
    /// Re-reads the dynamic properties among `tags`. Asked to do that asynchronously, it answers
    /// QVSYS_E_REFRESH_PENDING and reports the item as changed once it has.
    virtual HRESULT STDMETHODCALLTYPE GetItemPropertiesForTags(const wchar_t* name, ULONG count,
                                                               const ULONG* tags, BOOL asynchronous,
                                                               IqvSysPropertyBag** bag) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLanguage(ULONG languageId) = 0;
};

struct IqvSysExpert2 : IqvSysExpert {
    static constexpr IID kIid{0xCF3357AD, 0x3023, 0x4121, {0xA6, 0x0E, 0x2F, 0xF9, 0xB3, 0xA8, 0x7B, 0xEE}};

    /// `otherItem`, which is required, names the item that was renamed to free the name, or is empty.
    virtual HRESULT STDMETHODCALLTYPE RenameItem(const wchar_t* name, const wchar_t* newName, ULONG option,
                                                 BOOL* renamedOther, BSTR* otherItem) = 0;
    /// Checks the bag's modified values, and lists the tags that the expert took charge of.
    virtual HRESULT STDMETHODCALLTYPE ValidateItemProperties(const wchar_t* name, IqvSysPropertyBag* bag,
                                                             IqvSysEnumPropertyTag** handled, BSTR* text) = 0;
    /// Writes the bag's modified values, which have passed validation.
    virtual HRESULT STDMETHODCALLTYPE ApplyItemProperties(const wchar_t* name, IqvSysPropertyBag* bag,
                                                          ULONG* result) = 0;
};

struct IqvSysExpert3 : IqvSysExpert2 {
    static constexpr IID kIid{0xA8D97CB7, 0xBA52, 0x43F6, {0xAB, 0xFF, 0x41, 0x76, 0x31, 0xC6, 0x72, 0x7A}};

    virtual HRESULT STDMETHODCALLTYPE EnumItemDynamicTags(const wchar_t* name,
                                                          IqvSysEnumPropertyTag** tags) = 0;
};

struct IqvSysExpertPlugPlay : IUnknown {
    static constexpr IID kIid{0xC20E7758, 0x0346, 0x431A, {0xA4, 0x11, 0xBF, 0x7C, 0x1E, 0x73, 0x6A, 0x60}};

    /// May be called at any time. Null disconnects, and waits for a notification in progress.
    virtual HRESULT STDMETHODCALLTYPE SetNotificationHandler(IqvSysNotificationHandler* sink) = 0;
};

struct IqvSysExpertDiagnostic : IUnknown {
    static constexpr IID kIid{0x8862BB0E, 0x7B94, 0x4E93, {0x82, 0xEE, 0xB6, 0xCF, 0x15, 0x8A, 0x65, 0x18}};

    virtual HRESULT STDMETHODCALLTYPE SelfTest(const wchar_t* name, ULONG mode) = 0;
    /// QVSYS_S_DEFAULT_MODE when the item refused `mode` and was reset in mode 0.
    virtual HRESULT STDMETHODCALLTYPE Reset(const wchar_t* name, ULONG mode, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelfCalibrate(const wchar_t* name, BSTR* text) = 0;
};

struct IqvSysExpertDiagnostic2 : IqvSysExpertDiagnostic {
    static constexpr IID kIid{0xE4B7D7F0, 0xFFE3, 0x4FA6, {0xB2, 0x15, 0x93, 0x5D, 0x2A, 0x27, 0xB2, 0x43}};

    /// `result` may be null.
    virtual HRESULT STDMETHODCALLTYPE SelfTestEx(const wchar_t* name, ULONG mode, ULONG* result,
                                                 BSTR* text) = 0;
};

struct IqvSysExpertCreateDelete : IUnknown {
    static constexpr IID kIid{0x1AC3D864, 0xB9C4, 0x41EB, {0xAC, 0x70, 0x64, 0x9F, 0xD8, 0x25, 0xD1, 0x4D}};

    virtual HRESULT STDMETHODCALLTYPE ValidateCreateItem(IqvSysPropertyBag* bag,
                                                         IqvSysEnumPropertyTag** handled, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateItem(IqvSysPropertyBag* bag, BSTR* text,
                                                 IqvSysPropertyBag** newItem) = 0;
    /// `result` may be null.
    virtual HRESULT STDMETHODCALLTYPE DeleteItem(const wchar_t* name, ULONG mode, ULONG* result,
                                                 BSTR* text) = 0;
};

struct IqvSysExpertFirmware : IUnknown {
    static constexpr IID kIid{0x56493845, 0x09CC, 0x471C, {0xBA, 0x01, 0xDA, 0x81, 0x52, 0xFB, 0x95, 0x7C}};

    virtual HRESULT STDMETHODCALLTYPE BeginFirmwareSession(const wchar_t* name, BOOL flag, LONG value,
                                                           BSTR* session) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteFirmwareImage(const wchar_t* name, const wchar_t* session,
                                                         BOOL flag, const wchar_t* imageName,
                                                         IqvSysBinaryImage* image) = 0;
    virtual HRESULT STDMETHODCALLTYPE FirmwareSessionOperation(const wchar_t* name, const wchar_t* session,
                                                               BOOL flag, const wchar_t* argument) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndFirmwareSession(const wchar_t* name, const wchar_t* session) = 0;
    /// `progress` may be null.
    virtual HRESULT STDMETHODCALLTYPE QueryFirmwareManager(const wchar_t* name, ULONG* state, LONG* progress,
                                                           BSTR* text) = 0;
};

struct IqvSysExpertImportExport : IUnknown {
    static constexpr IID kIid{0xD1740B5F, 0x2210, 0x4F24, {0xB7, 0x0A, 0x74, 0x2B, 0x2F, 0x06, 0x9D, 0x1E}};

    virtual HRESULT STDMETHODCALLTYPE GetItemExportTags(const wchar_t* name,
                                                        IqvSysEnumPropertyTag** tags) = 0;
    /// `text` is required.
    virtual HRESULT STDMETHODCALLTYPE ImportItem(IqvSysPropertyBag* bag, BSTR* text,
                                                 IqvSysEnumStringList** names, ULONG* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyItemPropertiesEx(const wchar_t* name, IqvSysPropertyBag* bag,
                                                            ULONG* result, BSTR* text) = 0;
};
