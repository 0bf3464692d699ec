// Reference counting and interface lookup for the objects of the stand-ins, the host and the system tests.
#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

#include "standin/com/Ptr.h"

namespace standin::com {

/// Implements `Main` and `Others`. A class whose interfaces extend older ones names those in `extends`.
template <class Main, class... Others>
class Object : public Main, public Others... {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == Main::kIid || extends(iid)) *object = static_cast<Main*>(this);
        ((iid == Others::kIid ? void(*object = static_cast<Others*>(this)) : void()), ...);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~Object() = default;

    /// Whether `Main` derives from the interface `iid`.
    virtual bool extends(REFIID /*iid*/) const noexcept { return false; }

private:
    std::atomic<ULONG> references_ = 0;
};

template <class T, class... Arguments>
Ptr<T> make(Arguments&&... arguments) {
    return Ptr<T>(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace standin::com
