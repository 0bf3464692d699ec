// The interface of a lock.
#pragma once

#include <cstdint>

namespace Bramble {

class CqzSyncObject {
public:
    CqzSyncObject() = default;
    CqzSyncObject(const CqzSyncObject&) = delete;
    CqzSyncObject& operator=(const CqzSyncObject&) = delete;
    virtual ~CqzSyncObject() = default;

    /// The flag is the owner's to set; it does not affect locking.
    virtual void setFlag(std::uint8_t flag) noexcept { flag_ = flag; }

    /// Answers whether the lock was taken. Only then may `unlock` be called, on the same thread.
    virtual bool lock(std::uint32_t timeoutMs) noexcept = 0;
    virtual void unlock() noexcept = 0;

private:
    std::uint8_t flag_ = 0;
};

}  // namespace Bramble
