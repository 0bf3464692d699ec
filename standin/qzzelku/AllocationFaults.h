// Lets a test fail and count the allocations of the code under test, on all threads: whatever comes from the
// platform allocator, and on Linux task memory and BSTRs too. What the stand-ins allocate for themselves is
// exempt, and so is anything under a TestWork.
#pragma once

#include <cstddef>

#include "Linkage.h"

namespace standin {

/// Fails the Nth allocation from now, counted from 1. Only one may live at a time.
class AllocationFault {
public:
    /// With `always`, every later allocation fails too.
    QZZELKU_API explicit AllocationFault(std::size_t nth, bool always = false) noexcept;
    QZZELKU_API ~AllocationFault();

    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    QZZELKU_API bool fired() const noexcept;
};

/// Tracks the blocks that are allocated while it lives. Only one may live at a time.
class AllocationWatch {
public:
    struct Totals {
        std::size_t allocations = 0;  ///< Whether or not they have been freed since.
        std::size_t liveBlocks = 0;
        std::size_t liveBytes = 0;
    };

    QZZELKU_API AllocationWatch() noexcept;
    QZZELKU_API ~AllocationWatch();

    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    QZZELKU_API Totals totals() const noexcept;
};

}  // namespace standin
