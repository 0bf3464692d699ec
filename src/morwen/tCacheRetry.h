// Tries again, on a worker, what the item cache could not build or built short, so that a fault that passes
// is put right with no request to set it going. It wakes once a second while anything is to be tried again,
// and not at all otherwise.
#pragma once

#include <atomic>
#include <optional>

#include "expkit/cache/ItemCache.h"
#include "expkit/expert/RetryThread.h"
#include "expkit/task/TaskQueue.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

/// It must last until the queue has run its last task.
class tCacheRetry {
public:
    /// Throws qzerr::Exception.
    tCacheRetry(expkit::ItemCache& cache, expkit::TaskQueue& queue) : cache_(cache), queue_(queue) {}
    ~tCacheRetry() { stop(); }
    tCacheRetry(const tCacheRetry&) = delete;
    tCacheRetry& operator=(const tCacheRetry&) = delete;

    /// The cache has something to try again: sets the thread going, unless it is. Called under the cache's
    /// item lock, and never on that thread.
    void arm() noexcept;

    /// Joins the thread, and nothing sets it going again. Before the queue shuts down, for the thread
    /// posts to it.
    void stop() noexcept;

private:
    struct tUpdateTask {
        void run() const;

        tCacheRetry* retry;
    };

    /// Each second: posts an update, or answers that nothing is left to try.
    bool tick() noexcept;

    expkit::ItemCache& cache_;
    expkit::TaskQueue& queue_;

    nQZVOSK000::tFastMutex lock_;  ///< Guards the three below, the thread until it is stopped. A leaf.
    std::optional<expkit::RetryThread> thread_;
    bool ticking_ = false;  ///< The thread has not yet answered that it is done.
    bool stopped_ = false;
    /// An update is queued and has not begun.
    std::atomic<bool> queued_ = false;
};

}  // namespace nQZMorwen100
