#include "qz/cpx/TaskMemory.h"

#include <windows.h>

#include <new>

namespace qz::cpx {
namespace {

/// The text of a plain std::bad_alloc depends on the standard library, and callers show it to users.
class BadAllocation final : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

}  // namespace

void* coTaskMemAlloc(std::size_t size) {
    void* block = CoTaskMemAlloc(size);
    if (!block) throw BadAllocation();
    return block;
}

void* coTaskMemRealloc(void* block, std::size_t size) {
    void* resized = CoTaskMemRealloc(block, size);
    if (!resized && size != 0) throw BadAllocation();
    return resized;
}

void coTaskMemFree(void* block) noexcept {
    if (block) CoTaskMemFree(block);
}

}  // namespace qz::cpx
