#include "standin/qzqtafu/ChangeFeed.h"

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

#include "standin/qzqtafu/ChangeQueue.h"
#include "standin/qzqtafu/Ledger.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

void deliver(const Changes& batch, ChangeListener& listener) noexcept {
    listener.onBatchBegin();
    for (const auto& [kind, object, productClass] : batch) {
        switch (kind) {
        case Change::Kind::kAdded: listener.onAdded(object, productClass); break;
        case Change::Kind::kModified: listener.onModified(object, productClass); break;
        case Change::Kind::kRemoved: listener.onRemoved(object, productClass); break;
        }
    }
    listener.onBatchEnd();
}

class Feed {
public:
    /// A program may end without unsubscribing.
    ~Feed() {
        while (!listeners_.empty()) unsubscribe(*listeners_.back());
    }

    void subscribe(ChangeListener& listener) {
        const std::lock_guard membership(membershipMutex_);
        std::list<ChangeListener*> entry{&listener};
        const std::unique_lock lock = lockBetweenBatches();
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        listeners_.splice(listeners_.end(), entry);
        count(&Usage::listeners, +1);
    }

    void unsubscribe(ChangeListener& listener) noexcept {
        const std::lock_guard membership(membershipMutex_);
        std::unique_lock lock = lockBetweenBatches();
        count(&Usage::listeners, -static_cast<int>(listeners_.remove(&listener)));
        if (!listeners_.empty() || !thread_.joinable()) return;
        queue_.clear();
        finished_ = queued_;
        lock.unlock();
        thread_.join();
    }

    void publish(Changes batch) {
        const std::lock_guard lock(mutex_);
        if (batch.empty() || listeners_.empty()) return;
        queue_.push_back(std::move(batch));
        ++queued_;
        changed_.notify_all();
    }

    void waitUntilDelivered() noexcept {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this, last = queued_] { return finished_ >= last; });
    }

private:
    /// Keeps the next batch back, or a steady stream of them would never let the caller in.
    std::unique_lock<std::mutex> lockBetweenBatches() noexcept {
        std::unique_lock lock(mutex_);
        heldBack_ = true;
        changed_.wait(lock, [this] { return !delivering_; });
        heldBack_ = false;
        changed_.notify_all();
        return lock;
    }

    void run() noexcept {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return listeners_.empty() || (!queue_.empty() && !heldBack_); });
            if (listeners_.empty()) return;
            const Changes batch = std::move(queue_.front());
            queue_.pop_front();
            delivering_ = true;
            lock.unlock();
            for (ChangeListener* listener : listeners_) deliver(batch, *listener);
            lock.lock();
            delivering_ = false;
            ++finished_;
            changed_.notify_all();
        }
    }

    std::mutex membershipMutex_;  ///< Guards thread_, and lets one caller at a time join or leave.
    std::thread thread_;

    std::mutex mutex_;  ///< Guards the rest. listeners_ does not change while delivering_ is set.
    std::condition_variable changed_;
    std::list<ChangeListener*> listeners_;
    std::list<Changes> queue_;
    std::uint64_t queued_ = 0;
    std::uint64_t finished_ = 0;
    bool delivering_ = false;
    bool heldBack_ = false;
};

Feed feed;

std::mutex refusalMutex;  // Guards the two below.
tSSGUID refusedType{};
std::uint64_t refusedUntil = 0;

}  // namespace

bool subscribeToChanges(ChangeListener& listener) noexcept {
    const TestWork ownWork;
    try {
        feed.subscribe(listener);
        return true;
    } catch (...) {
        return false;
    }
}

void unsubscribeFromChanges(ChangeListener& listener) noexcept {
    feed.unsubscribe(listener);
}

void publishChanges(Changes batch) {
    feed.publish(std::move(batch));
}

void waitForChanges() noexcept {
    feed.waitUntilDelivered();
}

void refuseSubscriptions(const tSSGUID& type, std::uint64_t until) noexcept {
    const std::scoped_lock lock(refusalMutex);
    refusedType = type;
    refusedUntil = until;
}

bool refusesSubscription(const tSSGUID& type) noexcept {
    const TestWork ownWork;
    const std::uint64_t now = GetTickCount64();
    const std::scoped_lock lock(refusalMutex);
    return type != tSSGUID{} && type == refusedType && now < refusedUntil;
}

}  // namespace standin
