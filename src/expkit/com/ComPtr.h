// The owner of one reference on a COM-style object.
#pragma once

#include <windows.h>

#include <concepts>
#include <utility>

namespace expkit {

template <class Interface>
const IID& iidOf() noexcept {
    if constexpr (std::same_as<Interface, IUnknown>) {
        return IID_IUnknown;
    } else if constexpr (std::same_as<Interface, ISupportErrorInfo>) {
        return IID_ISupportErrorInfo;
    } else {
        return Interface::kIid;
    }
}

template <class T>
class ComPtr {
public:
    ComPtr() = default;

    /// Takes a reference of its own; `object` may be null.
    explicit ComPtr(T* object) noexcept : object_(object) {
        if (object_) object_->AddRef();
    }

    ComPtr(const ComPtr& other) noexcept : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(other.detach()) {}

    template <std::derived_from<T> Derived>
    ComPtr(ComPtr<Derived> other) noexcept : object_(other.detach()) {}

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    ~ComPtr() { reset(); }

    /// Takes over a reference that the caller holds.
    static ComPtr adopt(T* object) noexcept {
        ComPtr owner;
        owner.object_ = object;
        return owner;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    void reset() noexcept {
        if (T* object = detach()) object->Release();
    }

    /// Hands the reference to the caller.
    [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

    /// Empties the pointer, for a call to store a new reference in it.
    T** out() noexcept {
        reset();
        return &object_;
    }

private:
    T* object_ = nullptr;
};

/// Null when `object` is null or does not offer the interface.
template <class Interface>
ComPtr<Interface> query(IUnknown* object) noexcept {
    void* answer = nullptr;
    if (!object || FAILED(object->QueryInterface(iidOf<Interface>(), &answer))) return {};
    return ComPtr<Interface>::adopt(static_cast<Interface*>(answer));
}

inline ComPtr<IUnknown> queryUnknown(IUnknown* object) noexcept {
    return query<IUnknown>(object);
}

/// Whether two interface pointers lead to one object.
inline bool isSameObject(IUnknown* a, IUnknown* b) noexcept {
    if (a == b) return true;
    return a && b && queryUnknown(a).get() == queryUnknown(b).get();
}

}  // namespace expkit
