// Identity, reference counting and interface lookup for every object that leaves the module. A class derives
// from CQZComObjectRootEx and its interfaces, names them in an InterfaceMap, and is created as a
// CQZComObject of itself.
#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

#include "expkit/com/ComPtr.h"

namespace expkit {

/// The count is atomic, and no lock is taken.
struct CQZComMultiThreadModelNoCS {
    static ULONG increment(std::atomic<ULONG>& count) noexcept {
        return count.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static ULONG decrement(std::atomic<ULONG>& count) noexcept {
        return count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
};

class CQZComObjectRootBase {
protected:
    /// Runs after the last release, while the object is still whole. A class may hide it with its own.
    void FinalRelease() noexcept {}

    std::atomic<ULONG> references_{0};
};

template <class ThreadModel = CQZComMultiThreadModelNoCS>
class CQZComObjectRootEx : public virtual CQZComObjectRootBase {
protected:
    ULONG InternalAddRef() noexcept { return ThreadModel::increment(references_); }
    ULONG InternalRelease() noexcept { return ThreadModel::decrement(references_); }
};

/// The interfaces that an object answers for, in the order of search. The first is also its identity.
template <class First, class... Others>
struct InterfaceMap {
    template <class Object>
    static void* find(Object* object, const IID& iid) noexcept {
        if (iid == IID_IUnknown) return static_cast<IUnknown*>(static_cast<First*>(object));
        void* found = nullptr;
        const auto matches = [&]<class Interface>(Interface* position) {
            if (iid == iidOf<Interface>()) found = position;
            return found != nullptr;
        };
        (void)(matches(static_cast<First*>(object)) || ... || matches(static_cast<Others*>(object)));
        return found;
    }
};

/// T names its InterfaceMap as `T::Interfaces`.
template <class T>
class CQZComObject final : public T {
public:
    /// The new object's count is 0: its creator takes the first reference.
    template <class... Arguments>
    static HRESULT CreateInstance(CQZComObject** object, Arguments&&... arguments) noexcept {
        *object = nullptr;
        try {
            *object = new CQZComObject(std::forward<Arguments>(arguments)...);
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(const IID& iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        *object = T::Interfaces::find(this, iid);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return this->InternalAddRef(); }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const ULONG remaining = this->InternalRelease();
        if (remaining == 0) {
            // A reference taken and dropped during the destruction must not start a second one.
            this->references_.store(1, std::memory_order_relaxed);
            this->FinalRelease();
            delete this;
        }
        return remaining;
    }

private:
    template <class... Arguments>
    explicit CQZComObject(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...) {}
    ~CQZComObject() = default;
};

/// Creates an object and takes its first reference. A failure is thrown as a plain HRESULT.
template <class T, class... Arguments>
ComPtr<CQZComObject<T>> makeComObject(Arguments&&... arguments) {
    CQZComObject<T>* object = nullptr;
    const HRESULT result = CQZComObject<T>::CreateInstance(&object, std::forward<Arguments>(arguments)...);
    if (FAILED(result)) throw HRESULT{result};
    return ComPtr(object);
}

}  // namespace expkit
