// COM task memory, which any module of the process may free. Running out of it throws std::bad_alloc.
#pragma once

#include <cstddef>

namespace qz::cpx {

[[nodiscard]] void* coTaskMemAlloc(std::size_t size);

/// A size of 0 frees the block and gives null. After a throw the block is still the caller's.
[[nodiscard]] void* coTaskMemRealloc(void* block, std::size_t size);

/// Null is ignored.
void coTaskMemFree(void* block) noexcept;

/// Puts a standard container in task memory.
template <class T>
struct TaskAllocator {
    using value_type = T;

    TaskAllocator() = default;
    template <class Other>
    TaskAllocator(const TaskAllocator<Other>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(coTaskMemAlloc(count * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { coTaskMemFree(block); }

    friend bool operator==(TaskAllocator, TaskAllocator) = default;
};

/// Puts the objects of a derived class in task memory.
class DLLAlloced {
public:
    static void* operator new(std::size_t size) { return coTaskMemAlloc(size); }
    static void operator delete(void* block) noexcept { coTaskMemFree(block); }
};

}  // namespace qz::cpx
