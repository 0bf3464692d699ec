#include "expkit/task/AsyncNotificationHandler.h"

#include <new>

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
    if (!names.empty() && isConnected()) queue_.enqueue(makeNotifyTask(target_, kind, names));
}

}  // namespace expkit
