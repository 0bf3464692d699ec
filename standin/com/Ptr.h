// The owning interface pointer of the stand-ins, the host and the system tests. They share no code with the
// module, so that a fault in the module's own plumbing cannot cancel itself out.
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

namespace standin::com {

template <class T>
class Ptr {
public:
    Ptr() = default;

    /// Takes a reference of its own.
    explicit Ptr(T* object) noexcept : object_(object) {
        if (object_) object_->AddRef();
    }

    Ptr(const Ptr& other) noexcept : Ptr(other.object_) {}
    Ptr(Ptr&& other) noexcept : object_(other.detach()) {}

    Ptr& operator=(Ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    ~Ptr() { reset(); }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    void reset() noexcept {
        if (T* object = detach()) object->Release();
    }

    /// Hands the reference to the caller.
    [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

    /// An output argument, for a call that hands over a reference.
    T** put() noexcept {
        reset();
        return &object_;
    }

private:
    T* object_ = nullptr;
};

/// Null when `object` is null or lacks the interface.
template <class Interface>
Ptr<Interface> query(IUnknown* object) noexcept {
    Ptr<Interface> result;
    if (object) object->QueryInterface(Interface::kIid, reinterpret_cast<void**>(result.put()));
    return result;
}

}  // namespace standin::com
