// The platform's sync object, which the module uses as a lock.
#pragma once

#include <cstdint>

#include "Linkage.h"

class iSync {
public:
    struct tParam {
        std::uint32_t version;
        std::uint32_t flags;
        std::uint32_t kind;
        std::uint64_t initialCount;
        std::uint64_t maximumCount;
    };

    /// Takes the lock, unless the status already holds an error. It is held if the status holds none after.
    virtual void acquire(std::uint32_t timeoutMilliseconds, std::int32_t* status) noexcept = 0;
    virtual void release() noexcept = 0;

protected:
    ~iSync() = default;
};

extern "C" {

/// Null, with an error in the status, on failure.
QZZELKU_API iSync* syncOpen(const iSync::tParam& parameter, std::int32_t* status) noexcept;

/// Both arguments may be null.
QZZELKU_API void syncClose(iSync* sync, std::int32_t* status) noexcept;
}
