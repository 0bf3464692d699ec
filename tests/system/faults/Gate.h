// Keeps the module's other threads out of the way of a fault, so that the Nth step is the same in every run.
#pragma once

#include <condition_variable>
#include <mutex>
#include <new>

#include "standin/qzqtafu/ChangeFeed.h"

namespace host {

/// Closed until it is opened, and then open for good.
class Gate {
public:
    void open() {
        const std::scoped_lock lock(mutex_);
        isOpen_ = true;
        opened_.notify_all();
    }

    void pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return isOpen_; });
    }

private:
    std::mutex mutex_;  ///< Guards isOpen_.
    std::condition_variable opened_;
    bool isOpen_ = false;
};

/// Holds the storage's events back from the listeners that subscribe after it.
class EventGate final : public Gate, private standin::ChangeListener {
public:
    EventGate() {
        if (!standin::subscribeToChanges(*this)) throw std::bad_alloc();
    }

    ~EventGate() {
        open();
        standin::unsubscribeFromChanges(*this);
    }

private:
    void onBatchBegin() noexcept override { pass(); }
    void onAdded(const tSSGUID&, const tSSGUID&) noexcept override {}
    void onModified(const tSSGUID&, const tSSGUID&) noexcept override {}
    void onRemoved(const tSSGUID&, const tSSGUID&) noexcept override {}
    void onBatchEnd() noexcept override {}
};

}  // namespace host
