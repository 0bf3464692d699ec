/*
 * Checks which COM error information the storage exception picks up when it is built, and that it
 * keeps the status and a shortened message. One stack object plays both the failing object and its
 * error information, so its reference count shows whether everything taken was given back.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "morwen/CqvsException.h"
#include "qvs/IqvsStorage.h"

namespace nQZMorwen100 {
namespace {

/// An object that explains its failures on IqvsObject, and is its own explanation.
struct Explaining final : ISupportErrorInfo, IErrorInfo {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_ISupportErrorInfo ? static_cast<ISupportErrorInfo*>(this) : nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Never deletes, because the object lives on the stack.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
        // S_FALSE is a success code too, so a caller has to compare with S_OK.
        return iid == IqvsObject::kIid ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) override { return answer(guid, IqvsObject::kIid); }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* text) override { return answer(text, SysAllocString(L"qvs")); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* text) override {
        return answer(text, SysAllocString(L"gone"));
    }
    // One failing getter leaves only its own field empty; the others are still filled.
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) override { return answer(context, DWORD{12}); }

    template <class T>
    static HRESULT answer(T* place, T value) {
        *place = value;
        return S_OK;
    }

    ULONG references = 0;
};

TEST(CqvsException, TakesTheErrorInformationOnlyOfAnInterfaceThatOffersIt) {
    Explaining object;
    // Both bases derive from IUnknown, so the conversion has to name one of them.
    IUnknown* unknown = static_cast<ISupportErrorInfo*>(&object);
    SetErrorInfo(0, &object);

    // The 300 characters are cut to 255. The object does not vouch for this interface, so the
    // thread's error information stays in place for the next exception.
    const CqvsException bare(std::string(300, 'x'), unknown, IqvsClass::kIid, E_NOTIMPL);
    EXPECT_EQ(bare.what(), std::string(255, 'x'));
    EXPECT_EQ(bare.getHResult(), E_NOTIMPL);
    EXPECT_EQ(bare.getDetails().description, L"");

    const auto details = CqvsException("IqvsObject::GetID", unknown, IqvsObject::kIid, E_FAIL).getDetails();
    EXPECT_EQ(details.description, L"gone");
    EXPECT_EQ(details.source, L"qvs");
    EXPECT_EQ(details.helpFile, L"");
    EXPECT_EQ(details.helpContext, 12U);
    EXPECT_TRUE(details.guid == IqvsObject::kIid);
    EXPECT_EQ(object.references, 0U);
}

}  // namespace
}  // namespace nQZMorwen100
