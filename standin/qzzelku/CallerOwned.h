// The base of an object that a stand-in hands out and must be given back.
#pragma once

#include <cstddef>

#include "qzzelku/Memory.h"

namespace standin {

/// Such an object counts as its caller's allocation, so a test sees it leak and can make it fail: `new` then
/// yields null.
struct CallerOwned {
    static void* operator new(std::size_t size) noexcept { return _memNewUsingCRT(size, 0, nullptr); }
    static void operator delete(void* block) noexcept { _memDelete(block); }
};

}  // namespace standin
