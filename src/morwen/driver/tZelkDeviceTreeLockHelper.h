// A lock that keeps the nodes of the platform's device tree in place: while it is held, the removal of a
// device waits.
#pragma once

#include <cstdint>
#include <mutex>

#include "qzvosk/tFastMutex.h"
#include "qzzelku/iDeviceTree.h"

namespace nQZMorwen100::nQZJARVEL_1_0 {

/// It must not be held when it is destroyed, for that waits for a removal in flight.
class tZelkDeviceTreeLockHelper final : private iDevObserverDeviceRemoved {
public:
    tZelkDeviceTreeLockHelper() {
        std::int32_t status = 0;
        iDeviceTree::getDeviceTree()->registerObserver(record_, &status);
        registered_ = status >= 0;
    }

    ~tZelkDeviceTreeLockHelper() {
        std::int32_t ignored = 0;
        if (registered_) iDeviceTree::getDeviceTree()->unregisterObserver(record_, &ignored);
    }

    void lock() noexcept { section_.lock(); }
    void unlock() noexcept { section_.unlock(); }

private:
    static constexpr std::uint32_t kEveryClass = 0xFFFFFFFF;

    void onDeviceRemoved() noexcept override { const std::scoped_lock wait(section_); }

    nQZVOSK000::tFastMutex section_;
    const tDevObserverRecord record_{
        .version = 1, .events = 1, .node = 0, .classCode = kEveryClass, .observer = this};
    bool registered_ = false;
};

}  // namespace nQZMorwen100::nQZJARVEL_1_0
