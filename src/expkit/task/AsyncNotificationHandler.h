// Posts each notification to a task queue, so that the framework is never called on the reporter's thread.
// Two notifications may therefore arrive in either order.
#pragma once

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "expkit/task/NotificationHandler.h"
#include "expkit/task/TaskQueue.h"

namespace expkit {

class AsyncNotificationHandler final : public NotificationHandler {
public:
    /// It and `target` must last until the queue has run its last task, for each task notes a loss here.
    AsyncNotificationHandler(NotificationHandler& target, TaskQueue& queue) noexcept
        : target_(target), queue_(queue) {}

    void notifyItem(NotificationKind kind, const ItemId& name) noexcept override;
    /// Posts nothing for an empty list, or while the target is not connected.
    void notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept override;
    bool isConnected() const noexcept override { return target_.isConnected(); }
    bool tryNotifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept override;

    /// Whether a notification has been lost since the last call, for want of memory here or on the worker.
    /// Only a look at all items can then make up for it.
    bool takeMissed() noexcept { return missed_.exchange(false); }

    /// What it prepares is sent straight to the target, on the thread that sends it.
    std::unique_ptr<PreparedNotification> prepare(NotificationKind kind, std::vector<ItemId> names) override {
        return target_.prepare(kind, std::move(names));
    }

private:
    NotificationHandler& target_;
    TaskQueue& queue_;
    std::atomic<bool> missed_ = false;
};

}  // namespace expkit
