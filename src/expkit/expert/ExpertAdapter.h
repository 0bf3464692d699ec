// The COM object that the framework talks to. It turns each interface method into one call of an Expert, and
// the outcome back into an HRESULT, strings, enumerators and bags.
#pragma once

#include <windows.h>

#include <memory>

#include "expkit/com/CQZComObject.h"
#include "expkit/expert/Expert.h"
#include "expkit/task/SyncNotificationHandler.h"
#include "qzcfghub/IqvSysExpert.h"

namespace expkit {

/// Without an expert, that is before Initialize and after Uninitialize, a call answers E_UNEXPECTED.
class ExpertAdapterBase : public IqvSysExpert3,
                          public IqvSysExpertPlugPlay,
                          public IqvSysExpertDiagnostic2,
                          public IqvSysExpertCreateDelete,
                          public IqvSysExpertFirmware,
                          public IqvSysExpertImportExport,
                          public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IqvSysExpertInfo, IqvSysExpert, IqvSysExpert2, IqvSysExpert3,
                                    IqvSysExpertPlugPlay, IqvSysExpertDiagnostic, IqvSysExpertDiagnostic2,
                                    IqvSysExpertCreateDelete, IqvSysExpertFirmware, IqvSysExpertImportExport>;

    HRESULT STDMETHODCALLTYPE GetExpertId(GUID* id) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE GetVersionString(BSTR* version) noexcept override;
    HRESULT STDMETHODCALLTYPE GetShortName(BSTR* name) noexcept override;

    HRESULT STDMETHODCALLTYPE Initialize() noexcept override;
    HRESULT STDMETHODCALLTYPE Uninitialize() noexcept override;
    HRESULT STDMETHODCALLTYPE GetAllItemProperties(IqvSysPropertyBagCollection* bags) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumItemNames(IqvSysEnumStringList** names) noexcept override;
    HRESULT STDMETHODCALLTYPE GetItemProperties(const wchar_t* name,
                                                IqvSysPropertyBag** bag) noexcept override;
    HRESULT STDMETHODCALLTYPE GetItemPropertiesForTags(const wchar_t* name, ULONG count, const ULONG* tags,
                                                       BOOL asynchronous,
                                                       IqvSysPropertyBag** bag) noexcept override;
    HRESULT STDMETHODCALLTYPE SetLanguage(ULONG languageId) noexcept override;
    HRESULT STDMETHODCALLTYPE RenameItem(const wchar_t* name, const wchar_t* newName, ULONG option,
                                         BOOL* renamedOther, BSTR* otherItem) noexcept override;
    HRESULT STDMETHODCALLTYPE ValidateItemProperties(const wchar_t* name, IqvSysPropertyBag* bag,
                                                     IqvSysEnumPropertyTag** handled,
                                                     BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE ApplyItemProperties(const wchar_t* name, IqvSysPropertyBag* bag,
                                                  ULONG* result) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumItemDynamicTags(const wchar_t* name,
                                                  IqvSysEnumPropertyTag** tags) noexcept override;

    HRESULT STDMETHODCALLTYPE SetNotificationHandler(IqvSysNotificationHandler* sink) noexcept override;

    HRESULT STDMETHODCALLTYPE SelfTest(const wchar_t* name, ULONG mode) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset(const wchar_t* name, ULONG mode, BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE SelfCalibrate(const wchar_t* name, BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE SelfTestEx(const wchar_t* name, ULONG mode, ULONG* result,
                                         BSTR* text) noexcept override;

    HRESULT STDMETHODCALLTYPE ValidateCreateItem(IqvSysPropertyBag* bag, IqvSysEnumPropertyTag** handled,
                                                 BSTR* text) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateItem(IqvSysPropertyBag* bag, BSTR* text,
                                         IqvSysPropertyBag** newItem) noexcept override;
    HRESULT STDMETHODCALLTYPE DeleteItem(const wchar_t* name, ULONG mode, ULONG* result,
                                         BSTR* text) noexcept override;

    HRESULT STDMETHODCALLTYPE BeginFirmwareSession(const wchar_t* name, BOOL flag, LONG value,
                                                   BSTR* session) noexcept override;
    HRESULT STDMETHODCALLTYPE WriteFirmwareImage(const wchar_t* name, const wchar_t* session, BOOL flag,
                                                 const wchar_t* imageName,
                                                 IqvSysBinaryImage* image) noexcept override;
    HRESULT STDMETHODCALLTYPE FirmwareSessionOperation(const wchar_t* name, const wchar_t* session, BOOL flag,
                                                       const wchar_t* argument) noexcept override;
    HRESULT STDMETHODCALLTYPE EndFirmwareSession(const wchar_t* name,
                                                 const wchar_t* session) noexcept override;
    HRESULT STDMETHODCALLTYPE QueryFirmwareManager(const wchar_t* name, ULONG* state, LONG* progress,
                                                   BSTR* text) noexcept override;

    HRESULT STDMETHODCALLTYPE GetItemExportTags(const wchar_t* name,
                                                IqvSysEnumPropertyTag** tags) noexcept override;
    HRESULT STDMETHODCALLTYPE ImportItem(IqvSysPropertyBag* bag, BSTR* text, IqvSysEnumStringList** names,
                                         ULONG* result) noexcept override;
    HRESULT STDMETHODCALLTYPE ApplyItemPropertiesEx(const wchar_t* name, IqvSysPropertyBag* bag,
                                                    ULONG* result, BSTR* text) noexcept override;

protected:
    explicit ExpertAdapterBase(ExpertFactory factory);
    ~ExpertAdapterBase();

    void FinalRelease() noexcept { Uninitialize(); }

private:
    /// Runs `body` on the expert. An exception becomes the result, and is worded in `errorText` if that is
    /// not null and the expert knows how.
    template <class Body>
    HRESULT call(BSTR* errorText, Body body) noexcept;
    HRESULT handleException(BSTR* errorText) noexcept;

    struct Disposal;

    void replaceExpert(std::unique_ptr<Expert> expert, std::unique_ptr<Disposal> disposal) noexcept;
    /// At once, or else on a thread of its own: one of the expert's threads cannot wait for itself.
    static void dispose(std::unique_ptr<Expert> expert, std::unique_ptr<Disposal> disposal) noexcept;

    ExpertFactory factory_;
    /// Shared with an expert that is still being disposed of, whose threads may be delivering through it.
    std::shared_ptr<SyncNotificationHandler> notifications_;
    /// Made with the expert, so that letting go of it needs no memory. It holds the expert's channel, and so
    /// outlives it.
    std::unique_ptr<Disposal> disposal_;
    std::unique_ptr<Expert> expert_;
};

template <class E>
class ExpertAdapter : public ExpertAdapterBase {
protected:
    ExpertAdapter() : ExpertAdapterBase(&makeExpert<E>) {}
};

}  // namespace expkit
