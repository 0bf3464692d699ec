// The global allocation operators. They use the platform allocator, so that the module's objects can be freed
// by the platform's libraries and the other way round. Its blocks are aligned for every type that the module
// has, so the forms for over-aligned types are left alone.
#include <cstddef>
#include <new>

#include "qzzelku/Memory.h"

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return _memNewUsingCRT(size, 0, nullptr);
}

void* operator new(std::size_t size) {
    void* block = operator new(size, std::nothrow);
    if (!block) throw std::bad_alloc();
    return block;
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* block) noexcept {
    _memDelete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    _memDelete(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    _memDelete(block);
}
void operator delete[](void* block) noexcept {
    _memDelete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    _memDelete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    _memDelete(block);
}
