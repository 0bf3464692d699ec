// The platform allocator. A block may be freed by another library than the one that allocated it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Linkage.h"

extern "C" {

/// A block aligned to 16 bytes. On failure null, and -50352 in a given status that holds no error.
QZZELKU_API void* _memNewUsingCRT(std::size_t size, std::uint32_t flags, std::int32_t* status) noexcept;

/// Frees a block; null is ignored.
QZZELKU_API void _memDelete(void* block) noexcept;

QZZELKU_API void pimmCopyMemory(void* destination, const void* source, std::size_t size) noexcept;
}

/// A reference to a block of a platform heap. It does not own the block, which is freed with _memDelete.
class tMemBlockReferenceBase {
public:
    /// Allocates from `heap`, or from the default heap when that is null. Fails as _memNewUsingCRT does.
    QZZELKU_API void allocate(std::size_t size, std::size_t alignment, std::uint32_t flags, void* heap,
                              std::int32_t* status) noexcept;

    void* getPointer() const noexcept { return block_; }

private:
    void* block_ = nullptr;
};
