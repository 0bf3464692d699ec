// The heap is malloc's own, so sanitizers see every block. While no test control lives, a call costs a load
// or two of words that nobody writes; they are relaxed, so that they order nothing and hide no race.
#include "qzzelku/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/PlatformStatus.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

constexpr std::size_t kHeapAlignment = 16;
constexpr auto kRelaxed = std::memory_order_relaxed;

/// Refuses an impossible size itself, because a sanitizer's malloc would end the process.
void* allocateBlock(std::size_t size) noexcept {
    return size > PTRDIFF_MAX ? nullptr : std::malloc(std::max<std::size_t>(size, 1));
}

class Countdown {
public:
    void arm(std::size_t nth, bool always) noexcept {
        seen_.store(0, kRelaxed);
        always_.store(always, kRelaxed);
        nth_.store(nth, kRelaxed);
    }

    void disarm() noexcept { nth_.store(0, kRelaxed); }

    bool failsNext() noexcept {
        const std::size_t nth = nth_.load(kRelaxed);
        if (nth == 0 || TestWork::isUnderWay()) return false;
        const std::size_t ordinal = seen_.fetch_add(1, kRelaxed) + 1;
        return ordinal == nth || (ordinal > nth && always_.load(kRelaxed));
    }

    bool fired() const noexcept {
        const std::size_t nth = nth_.load(kRelaxed);
        return nth != 0 && seen_.load(kRelaxed) >= nth;
    }

private:
    std::atomic<std::size_t> nth_ = 0;
    std::atomic<std::size_t> seen_ = 0;
    std::atomic<bool> always_ = false;
};

/// Keeps the ledger's own memory from passing through the ledger.
template <class T>
struct DirectAllocator {
    using value_type = T;

    DirectAllocator() = default;
    template <class U>
    DirectAllocator(const DirectAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        // NOLINTNEXTLINE(bugprone-sizeof-expression): T may be a pointer.
        void* block = allocateBlock(count * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t) noexcept { std::free(block); }

    friend bool operator==(DirectAllocator, DirectAllocator) = default;
};

class Ledger {
public:
    void open() noexcept {
        const std::lock_guard lock(mutex_);
        sizes_.emplace();
        totals_ = {};
        isOpen_.store(true, kRelaxed);
    }

    void close() noexcept {
        const std::lock_guard lock(mutex_);
        isOpen_.store(false, kRelaxed);
        sizes_.reset();
    }

    void add(void* block, std::size_t size) noexcept {
        if (!isOpen_.load(kRelaxed) || TestWork::isUnderWay()) return;
        const std::lock_guard lock(mutex_);
        if (!sizes_) return;
        (*sizes_)[block] = size;
        ++totals_.allocations;
        ++totals_.liveBlocks;
        totals_.liveBytes += size;
    }

    void remove(void* block) noexcept {
        if (!isOpen_.load(kRelaxed)) return;
        const std::lock_guard lock(mutex_);
        if (!sizes_) return;
        if (const auto entry = sizes_->extract(block)) {
            --totals_.liveBlocks;
            totals_.liveBytes -= entry.mapped();
        }
    }

    AllocationWatch::Totals totals() noexcept {
        const std::lock_guard lock(mutex_);
        return totals_;
    }

private:
    using Sizes = std::unordered_map<void*, std::size_t, std::hash<void*>, std::equal_to<>,
                                     DirectAllocator<std::pair<void* const, std::size_t>>>;

    std::atomic<bool> isOpen_ = false;
    std::mutex mutex_;  ///< Guards the sizes and the totals.
    std::optional<Sizes> sizes_;
    AllocationWatch::Totals totals_;
};

Countdown countdown;
Ledger ledger;

}  // namespace

AllocationFault::AllocationFault(std::size_t nth, bool always) noexcept {
    countdown.arm(nth, always);
}

AllocationFault::~AllocationFault() {
    countdown.disarm();
}

bool AllocationFault::fired() const noexcept {
    return countdown.fired();
}

AllocationWatch::AllocationWatch() noexcept {
    ledger.open();
}

AllocationWatch::~AllocationWatch() {
    ledger.close();
}

AllocationWatch::Totals AllocationWatch::totals() const noexcept {
    return ledger.totals();
}

}  // namespace standin

using namespace standin;

/// What the operators of `standin_allocation` call in place of _memNewUsingCRT.
extern "C" QZZELKU_API void* _memNewExempt(std::size_t size, std::uint32_t, std::int32_t*) noexcept {
    return allocateBlock(size);
}

void* _memNewUsingCRT(std::size_t size, std::uint32_t, std::int32_t* status) noexcept {
    void* block = countdown.failsNext() ? nullptr : allocateBlock(size);
    if (block) {
        ledger.add(block, size);
    } else {
        platform::report(status, platform::kOutOfMemory);
    }
    return block;
}

void _memDelete(void* block) noexcept {
    ledger.remove(block);
    std::free(block);
}

void pimmCopyMemory(void* destination, const void* source, std::size_t size) noexcept {
    if (size != 0) std::memcpy(destination, source, size);
}

void tMemBlockReferenceBase::allocate(std::size_t size, std::size_t alignment, std::uint32_t flags, void*,
                                      std::int32_t* status) noexcept {
    block_ = nullptr;
    if (alignment > kHeapAlignment) return platform::report(status, platform::kInvalidArgument);
    block_ = _memNewUsingCRT(size, flags, status);
}
