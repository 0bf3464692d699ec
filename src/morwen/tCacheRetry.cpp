#include "morwen/tCacheRetry.h"

#include <mutex>
#include <utility>

namespace nQZMorwen100 {
namespace {

/// As often as the cache tries again what keeps failing.
constexpr std::uint32_t kTickInterval = 1000;

}  // namespace

void tCacheRetry::arm() noexcept {
    const std::scoped_lock lock(lock_);
    if (ticking_ || stopped_) return;
    try {
        // One that has answered that it is done has nothing left to do but end.
        thread_.reset();
        thread_.emplace([this] { return tick(); }, kTickInterval);
        thread_->start();
        ticking_ = true;
    } catch (...) {
        // The next request tries what is due, and the next update that leaves something pending sets the
        // thread going again.
        thread_.reset();
    }
}

void tCacheRetry::stop() noexcept {
    {
        const std::scoped_lock lock(lock_);
        stopped_ = true;
    }
    // Nothing touches the thread once stopped, so it is joined without the lock, which a tick takes.
    thread_.reset();
}

bool tCacheRetry::tick() noexcept {
    {
        const std::scoped_lock lock(lock_);
        if (stopped_ || !cache_.retryPending()) {
            ticking_ = false;
            return true;
        }
    }
    // The update takes the cache's item lock, which is not for this thread to wait on.
    if (queued_.exchange(true)) return false;
    expkit::TaskHandle task = expkit::makeTask(tUpdateTask{this});
    if (task.empty() || !queue_.enqueue(std::move(task))) queued_ = false;
    return false;
}

void tCacheRetry::tUpdateTask::run() const {
    retry->queued_ = false;
    // What it builds is announced as any item built after the first listing is.
    retry->cache_.update();
}

}  // namespace nQZMorwen100
