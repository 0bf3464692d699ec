// A counted pointer whose count lives in a holder of its own, in task memory. Pointers to one object may be
// copied and dropped on any thread; the last to go destroys the object.
#pragma once

#include <memory>
#include <utility>

#include "qz/cpx/RefCounted.h"

namespace expkit {

class SharedPtrHelperBase {
public:
    virtual void addRef() noexcept = 0;
    virtual void release() noexcept = 0;

protected:
    ~SharedPtrHelperBase() = default;
};

template <class T>
class SharedPtrHelper final : public qz::cpx::RefCountedImplementation<SharedPtrHelperBase> {
public:
    explicit SharedPtrHelper(std::unique_ptr<T> object) noexcept : object_(std::move(object)) {}

    T* get() const noexcept { return object_.get(); }

private:
    std::unique_ptr<T> object_;
};

template <class T>
class SharedPtr {
public:
    SharedPtr() = default;

    /// Throws std::bad_alloc, and so destroys the object, when there is no memory for the holder.
    explicit SharedPtr(std::unique_ptr<T> object)
        : SharedPtr(object ? new SharedPtrHelper<T>(std::move(object)) : nullptr) {}

    SharedPtr(const SharedPtr& other) noexcept : SharedPtr(other.holder_) {}
    SharedPtr(SharedPtr&& other) noexcept : holder_(std::exchange(other.holder_, nullptr)) {}

    SharedPtr& operator=(SharedPtr other) noexcept {
        std::swap(holder_, other.holder_);
        return *this;
    }

    ~SharedPtr() {
        if (holder_) holder_->release();
    }

    void reset(std::unique_ptr<T> object = nullptr) { *this = SharedPtr(std::move(object)); }

    T* get() const noexcept { return holder_ ? holder_->get() : nullptr; }
    T* operator->() const noexcept { return holder_->get(); }
    T& operator*() const noexcept { return *holder_->get(); }
    explicit operator bool() const noexcept { return holder_ != nullptr; }

private:
    explicit SharedPtr(SharedPtrHelper<T>* holder) noexcept : holder_(holder) {
        if (holder_) holder_->addRef();
    }

    SharedPtrHelper<T>* holder_ = nullptr;
};

}  // namespace expkit
