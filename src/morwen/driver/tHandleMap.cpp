#include "morwen/driver/tHandleMap.h"

#include <algorithm>
#include <new>

#include "morwen/driver/StatusCodes.h"

namespace nQZMorwen100 {

tHandleMap::tHandleMap(std::uint32_t lastHandle) noexcept : lastHandle_(lastHandle) {
    recentlyFreed_.fill(kInvalidHandle);
}

std::uint32_t tHandleMap::add(nQZWQJ100::iFirmwareSession* session, std::int32_t* status) noexcept {
    if (*status < 0) return kInvalidHandle;
    const std::uint32_t handle = nextFreeHandle();
    if (handle == kInvalidHandle) {
        *status = nStatus::kInternalError;
        return kInvalidHandle;
    }
    try {
        sessions_.emplace(handle, session);
        return handle;
    } catch (const std::bad_alloc&) {
        *status = nStatus::kOutOfMemory;
        return kInvalidHandle;
    }
}

nQZWQJ100::iFirmwareSession* tHandleMap::remove(std::uint32_t handle, std::int32_t* status) noexcept {
    if (*status < 0) return nullptr;
    const auto entry = sessions_.extract(handle);
    if (!entry) {
        *status = nStatus::kUnknownHandle;
        return nullptr;
    }
    recentlyFreed_[oldestFreed_] = handle;
    oldestFreed_ = (oldestFreed_ + 1) % recentlyFreed_.size();
    return entry.mapped();
}

std::uint32_t tHandleMap::nextFreeHandle() noexcept {
    const std::uint32_t start = nextHandle_;
    do {
        const std::uint32_t candidate = nextHandle_;
        const bool available = isFree(candidate);
        wrapped_ = wrapped_ || candidate == lastHandle_;
        nextHandle_ = candidate == lastHandle_ ? kFirstHandle : candidate + 1;
        if (available) return candidate;
    } while (nextHandle_ != start);
    return kInvalidHandle;
}

bool tHandleMap::isFree(std::uint32_t handle) const noexcept {
    if (sessions_.contains(handle)) return false;
    return !wrapped_ || std::ranges::find(recentlyFreed_, handle) == recentlyFreed_.end();
}

}  // namespace nQZMorwen100
