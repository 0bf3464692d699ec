#include "expkit/task/AsyncNotificationHandler.h"

#include <new>
#include <utility>

namespace expkit {
namespace {

struct NotifyWorkItem {
    void run() const noexcept { target->notifyItems(kind, names); }

    NotificationHandler* target;
    NotificationKind kind;
    std::vector<ItemId> names;
};

TaskHandle makeNotifyTask(NotificationHandler& target, NotificationKind kind,
                          const std::vector<ItemId>& names) noexcept {
    try {
        return makeTask(NotifyWorkItem{&target, kind, names});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

void AsyncNotificationHandler::notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept {
    tryNotifyItems(kind, names);
}

bool AsyncNotificationHandler::tryNotifyItems(NotificationKind kind,
                                              const std::vector<ItemId>& names) noexcept {
    if (names.empty() || !isConnected()) return true;
    TaskHandle task = makeNotifyTask(target_, kind, names);
    return !task.empty() && queue_.enqueue(std::move(task));
}

}  // namespace expkit
