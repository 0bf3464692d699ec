// The status object that the driver's libraries report through: a code (negative is an error, positive a
// warning) and the place where it was set. A call whose status already holds an error does nothing.
#pragma once

#include <cstdint>

#include "Linkage.h"

namespace nQZTRQ100 {

/// Where a status was set. Immutable, and shared between the copies of a status.
class iStatus2Description {
public:
    virtual void addRef() noexcept = 0;
    virtual void release() noexcept = 0;
    virtual const char* getComponent() const noexcept = 0;
    virtual const char* getFile() const noexcept = 0;
    virtual std::uint32_t getLine() const noexcept = 0;

protected:
    ~iStatus2Description() = default;
};

class tStatus2 {
public:
    tStatus2() = default;

    /// A status declared at `file` and `line` that starts as `other`, if one is given.
    tStatus2(const tStatus2* other, const char* file, std::uint32_t line) noexcept
        : declaredIn_(file), declaredAt_(line) {
        if (other && other->code != 0) _assign(*other);
    }

    tStatus2(const tStatus2& other) noexcept { _assign(other); }

    tStatus2& operator=(const tStatus2& other) noexcept {
        if (this != &other) _assign(other);
        return *this;
    }

    ~tStatus2() {
        if (description_) description_->release();
    }

    bool isFatal() const noexcept { return code < 0; }
    bool isNotFatal() const noexcept { return code >= 0; }
    void clear() noexcept { _assign(tStatus2()); }

    const char* getComponent() const noexcept { return description_ ? description_->getComponent() : ""; }
    const char* getFile() const noexcept { return description_ ? description_->getFile() : ""; }
    std::uint32_t getLine() const noexcept { return description_ ? description_->getLine() : 0; }

    /// Replaces the code and its place, whatever was held. Short of memory, only the code is kept.
    QZTRQU_API void _allocateImplementationObject(std::int32_t newCode, const char* component,
                                                  const char* file, std::uint32_t line,
                                                  const char* description = nullptr) noexcept;

    /// Becomes a copy of `other`, sharing its description.
    QZTRQU_API void _assign(const tStatus2& other) noexcept;

private:
    iStatus2Description* description_ = nullptr;

public:
    std::int32_t code = 0;

private:
    [[maybe_unused]] const char* declaredIn_ = nullptr;
    [[maybe_unused]] std::uint32_t declaredAt_ = 0;
};

}  // namespace nQZTRQ100
