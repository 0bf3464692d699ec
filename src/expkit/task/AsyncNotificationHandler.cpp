#include "expkit/task/AsyncNotificationHandler.h"

#include <new>
#include <utility>

namespace expkit {
namespace {

struct NotifyWorkItem {
    void run() const noexcept {
        if (!target->tryNotifyItems(kind, names)) *missed = true;
    }

    NotificationHandler* target;
    std::atomic<bool>* missed;
    NotificationKind kind;
    std::vector<ItemId> names;
};

TaskHandle makeNotifyTask(NotificationHandler& target, std::atomic<bool>& missed, NotificationKind kind,
                          const std::vector<ItemId>& names) noexcept {
    try {
        return makeTask(NotifyWorkItem{&target, &missed, kind, names});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

void AsyncNotificationHandler::notifyItem(NotificationKind kind, const ItemId& name) noexcept {
    try {
        notifyItems(kind, {name});
    } catch (const std::bad_alloc&) {
        missed_ = true;
    }
}

void AsyncNotificationHandler::notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept {
    tryNotifyItems(kind, names);
}

bool AsyncNotificationHandler::tryNotifyItems(NotificationKind kind,
                                              const std::vector<ItemId>& names) noexcept {
    if (names.empty() || !isConnected()) return true;
    TaskHandle task = makeNotifyTask(target_, missed_, kind, names);
    if (!task.empty() && queue_.enqueue(std::move(task))) return true;
    missed_ = true;
    return false;
}

}  // namespace expkit
