// A Windows critical section in a block of the platform allocator.
#pragma once

#include <windows.h>

#include <memory>

namespace Bramble {

void deleteCriticalSection(CRITICAL_SECTION* section) noexcept;

struct CriticalSectionDeleter {
    void operator()(CRITICAL_SECTION* section) const noexcept { deleteCriticalSection(section); }
};

using CriticalSectionPtr = std::unique_ptr<CRITICAL_SECTION, CriticalSectionDeleter>;

/// Throws std::bad_alloc when the allocator has no block for it.
[[nodiscard]] CriticalSectionPtr newCriticalSection();

inline void enterCriticalSection(CRITICAL_SECTION& section) noexcept {
    EnterCriticalSection(&section);
}

inline void leaveCriticalSection(CRITICAL_SECTION& section) noexcept {
    LeaveCriticalSection(&section);
}

}  // namespace Bramble
