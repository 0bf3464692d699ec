// Reference counting for objects that live in COM task memory and are shared between threads.
#pragma once

#include <atomic>
#include <cstdint>

#include "qz/cpx/TaskMemory.h"

namespace qz::cpx {

/// Holds the count, which starts at 0. The thread that brings it back to 0 destroys the whole object.
class RefCountedThreadSafePolicy : public DLLAlloced {
public:
    RefCountedThreadSafePolicy(const RefCountedThreadSafePolicy&) = delete;
    RefCountedThreadSafePolicy& operator=(const RefCountedThreadSafePolicy&) = delete;

protected:
    RefCountedThreadSafePolicy() = default;
    virtual ~RefCountedThreadSafePolicy() = default;

    void takeReference() noexcept { ++count_; }

    void dropReference() noexcept {
        if (--count_ == 0) delete this;
    }

private:
    std::atomic<std::uint32_t> count_ = 0;
};

/// Fills the `addRef` and `release` slots of the interface `Base`.
template <class Base, class Policy = RefCountedThreadSafePolicy>
class RefCountedImplementation : public Base, public Policy {
public:
    void addRef() noexcept override { Policy::takeReference(); }
    void release() noexcept override { Policy::dropReference(); }
};

}  // namespace qz::cpx
