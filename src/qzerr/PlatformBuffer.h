// An owner for an array that comes from the platform allocator.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>

#include "qzzelku/Memory.h"

namespace qzerr {

struct PlatformDelete {
    void operator()(void* block) const noexcept { _memDelete(block); }
};

template <typename T>
using PlatformBuffer = std::unique_ptr<T[], PlatformDelete>;

/// Room for `count` elements, not initialised. Null when memory is short.
template <typename T>
PlatformBuffer<T> allocateBuffer(std::size_t count) noexcept {
    static_assert(std::is_trivial_v<T>);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
    return PlatformBuffer<T>(static_cast<T*>(_memNewUsingCRT(count * sizeof(T), 0, nullptr)));
}

}  // namespace qzerr
