// Carries the storage's changes to the item cache and to the framework, on the worker threads. One
// observation runs at a time, so both hear of the changes in the order in which they were seen.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "expkit/cache/ItemCacheInterface.h"
#include "expkit/task/NotificationHandler.h"
#include "expkit/task/TaskQueue.h"
#include "morwen/tKnownItems.h"
#include "morwen/tStorageChanges.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

struct tObservation;

class tChangeReporter;

/// Where the items and the cache's expert report an item's own change. It is told in its turn with the
/// storage's news, so that it never follows the item's removal. Other news goes to `others`.
class tOwnChanges final : public expkit::NotificationHandler {
public:
    explicit tOwnChanges(expkit::NotificationHandler& others) noexcept : others_(others) {}

    /// Until it is given one, it tells `others` of the changes too.
    void reportThrough(tChangeReporter& reporter) noexcept { reporter_ = &reporter; }

    void notifyItem(expkit::NotificationKind kind, const expkit::ItemId& name) noexcept override;
    void notifyItems(expkit::NotificationKind kind,
                     const std::vector<expkit::ItemId>& names) noexcept override {
        tryNotifyItems(kind, names);
    }
    bool isConnected() const noexcept override { return others_.isConnected(); }
    bool tryNotifyItems(expkit::NotificationKind kind,
                        const std::vector<expkit::ItemId>& names) noexcept override;
    std::unique_ptr<expkit::PreparedNotification> prepare(expkit::NotificationKind kind,
                                                          std::vector<expkit::ItemId> names) override;

private:
    class tPrepared;

    expkit::NotificationHandler& others_;
    tChangeReporter* reporter_ = nullptr;
};

/// It must last until the queue has run its last task.
class tChangeReporter {
public:
    /// `handler` is called on a worker. It must not post again, or "added" could overtake "removed".
    tChangeReporter(expkit::TaskQueue& queue, expkit::ItemCacheInterface& cache, tKnownItems& known,
                    expkit::NotificationHandler& handler)
        : queue_(queue), cache_(cache), known_(known), handler_(handler) {}

    /// Waits for no other work. What cannot be reported now, for lack of memory or because the storage fails,
    /// goes with the next batch or request.
    void post(tStorageChanges&& batch) noexcept;

    /// For each request: sets going what is owed, and what an observation under way may yet leave behind.
    /// With `missedNews`, news that was lost on its way to the framework, also a look at all items.
    void catchUp(bool missedNews = false) noexcept;

    /// Once the expert has started: until then, what the observations saw is held back and told nothing of,
    /// so that an expert that fails to start leaves the framework as it found it. What was held is looked at
    /// again now; an expert that failed drops it, and the one that replaces it announces what it serves.
    void start() noexcept;

    /// Sends `notification`, of an item's own change of `names`, between two observations, if the framework
    /// holds one of them. Allocates nothing, and so may be used where memory has run out.
    void tellOwn(const std::vector<expkit::ItemId>& names,
                 expkit::PreparedNotification& notification) noexcept;

    /// For a framework that asked for items while none were served: tells it of each item in the cache that
    /// it does not know, between two observations, so that none judges an item by what it is about to hear.
    /// Answers whether it has heard of them all.
    [[nodiscard]] bool announceServed() noexcept;

private:
    struct tObservationTask {
        void run() const { reporter->reportPending(); }

        tChangeReporter* reporter;
    };

    void reportPending();
    /// `again` when the changes include some that could not be read at an earlier look. Answers false if it
    /// held them back, before the start.
    bool report(const tStorageChanges& changes, bool again);
    /// Keeps changes that were taken and not reported, for a later task.
    void giveBack(tStorageChanges&& changes, bool again) noexcept;
    /// Answers whether the framework has heard of all of it.
    bool announce(const tObservation& outcome);
    void keep(tStorageChanges&& changes) noexcept;
    /// What could not be read is looked at again by the next observation, which the next request sets going
    /// if nothing else does; what still cannot, a while later.
    void putOff(tStorageChanges&& unread, bool again) noexcept;
    /// Answers whether what was put off is due now, and makes it pending then.
    bool takeDue() noexcept;
    /// What the framework has not heard, a comparison with what it has heard finds again.
    void keepComparison() noexcept;
    tStorageChanges takePending(bool& again) noexcept;
    void enqueue() noexcept;

    expkit::TaskQueue& queue_;
    expkit::ItemCacheInterface& cache_;
    tKnownItems& known_;
    expkit::NotificationHandler& handler_;

    /// Held for a whole observation, or announcement of what is served. Taken before any other.
    nQZVOSK000::tFastMutex observing_;
    std::atomic<bool> observingNow_ = false;
    std::atomic<bool> started_ = false;

    /// Changes are pending that no task is sure to take up.
    std::atomic<bool> owed_ = false;
    /// A task is queued, or waits for the observation lock, and has yet to take what is pending.
    std::atomic<bool> queued_ = false;

    nQZVOSK000::tFastMutex pendingLock_;  ///< Guards the four below. A leaf.
    tStorageChanges pending_;
    bool pendingAgain_ = false;  ///< Some of `pending_` was put off before.
    tStorageChanges putOff_;
    std::uint64_t putOffUntil_ = 0;  ///< In the milliseconds of GetTickCount64.
    std::atomic<bool> hasPutOff_ = false;
};

}  // namespace nQZMorwen100
