// The framework object. It makes bags, and reads and writes the settings of remote systems; no more.
#include <utility>

#include "qzcfghub/IqvSysFramework.h"
#include "standin/com/Bstr.h"
#include "standin/com/EntryPoint.h"
#include "standin/com/Object.h"
#include "standin/qzcfghub/BagAccess.h"
#include "standin/qzcfghub/Enumerator.h"
#include "standin/qzcfghub/Network.h"
#include "standin/qzcfghub/PropertyBag.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

constexpr ULONG kVersion = 1;

HandedBag readRequest(IqvSysPropertyBag4& bag, bool validateOnly) {
    const TestWork ownWork;
    return {
        .values = valuesOf(bag, tagsOf(bag)), .modified = modifiedTagsOf(bag), .validateOnly = validateOnly};
}

class Framework final : public com::Object<IqvSysFramework> {
public:
    HRESULT STDMETHODCALLTYPE GetPropertyBags(const wchar_t* address, IqvSysEnumObject** bags) override {
        return com::entryPoint("GetPropertyBags", [&] {
            if (!address || !bags) return E_POINTER;
            *bags = nullptr;
            Enumerator<IqvSysEnumObject>::List list;
            for (Properties& item : Network::instance().itemsAt(address)) {
                list.emplace_back(com::make<PropertyBag>(std::move(item)).get());
            }
            return Enumerator<IqvSysEnumObject>::handOut(std::move(list), bags);
        });
    }

    HRESULT STDMETHODCALLTYPE CreatePropertyBag(IUnknown** bag) override {
        return com::entryPoint("CreatePropertyBag", [&] {
            if (!bag) return E_POINTER;
            *bag = com::make<PropertyBag>().detach();
            return S_OK;
        });
    }

    /// `flag` tells whether the bag changes a setting.
    HRESULT STDMETHODCALLTYPE ApplyPropertyBag(IqvSysPropertyBag* bag, BOOL validateOnly, ULONG* flag,
                                               BSTR* text) override {
        return com::entryPoint("ApplyPropertyBag", [&] {
            const auto request = com::query<IqvSysPropertyBag4>(bag);
            if (!request || !flag || !text) return E_POINTER;
            const Network::Verdict verdict =
                Network::instance().apply(readRequest(*request, validateOnly != FALSE));
            *flag = verdict.changes;
            *text = verdict.text.empty() ? nullptr : com::Bstr::copyOf(verdict.text);
            return verdict.code;
        });
    }

    HRESULT STDMETHODCALLTYPE GetPropertyBagsFor(const wchar_t*, ULONG, IqvSysPropertyBag*,
                                                 IqvSysEnumObject**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetStrings(const wchar_t*, IqvSysEnumStringList**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetItemPropertyBag(const wchar_t*, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetObjects(const wchar_t*, IqvSysEnumObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterNotificationHandler(const wchar_t*, IqvSysNotificationHandler*,
                                                          void*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RequestItemTags(IqvSysPropertyBag*, ULONG, const ULONG*, BOOL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetItemU32(const wchar_t*, ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method13(const wchar_t*, const wchar_t*, ULONG, ULONG*, BSTR*, BSTR*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Method15(const wchar_t*, const wchar_t*, const wchar_t*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Method16(IqvSysPropertyBag*, ULONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method17(const wchar_t*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method22(const wchar_t*, BOOL, ULONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method23(const wchar_t*, const wchar_t*, BOOL, const wchar_t*,
                                       IqvSysPropertyBag*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Method24(const wchar_t*, const wchar_t*, BOOL, const wchar_t*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Method25(const wchar_t*, const wchar_t*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Method26(const wchar_t*, std::uintptr_t, ULONG*, BSTR*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Method27(BOOL) override { return E_NOTIMPL; }
};

}  // namespace
}  // namespace standin

HRESULT qzsysInstantiateFramework2(ULONG flags, ULONG version, IqvSysFramework** framework) {
    return standin::com::entryPoint("qzsysInstantiateFramework2", [&] {
        if (!framework) return E_POINTER;
        if (flags != 0 || version != standin::kVersion) return E_INVALIDARG;
        *framework = standin::com::make<standin::Framework>().detach();
        return S_OK;
    });
}
