#include "tools/host/Sink.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "standin/qzcfghub/BagAccess.h"
#include "standin/qzzelku/TestWork.h"

namespace host {
namespace {

std::vector<std::wstring> itemsIn(IqvSysEnumStringList* names) {
    const standin::TestWork ownWork;
    return standin::drain(names);
}

}  // namespace

const char* describe(Change change) noexcept {
    switch (change) {
    case Change::kAdded: return "added";
    case Change::kRemoved: return "removed";
    case Change::kChanged: return "changed";
    }
    return "unknown";
}

bool Sink::waitUntil(const std::function<bool(const Notifications&)>& condition,
                     std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, patience, [&] { return condition(notifications_); });
}

bool Sink::waitFor(Change change, const std::wstring& item) {
    const auto matches = [&](const Notification& notification) {
        return notification.change == change && std::ranges::count(notification.items, item) != 0;
    };
    return waitUntil([&](const Notifications& all) { return std::ranges::any_of(all, matches); });
}

Notifications Sink::take() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(notifications_, {});
}

void Sink::setAction(Action action) {
    const std::scoped_lock lock(mutex_);
    action_ = std::move(action);
}

HRESULT Sink::Notify(void* /*context*/, ULONG kind, IqvSysEnumStringList* names) try {
    Notification notification{Change{kind}, itemsIn(names)};

    std::unique_lock lock(mutex_);
    if (const Action action = action_) {
        lock.unlock();
        action(notification);
        lock.lock();
    }
    notifications_.push_back(std::move(notification));
    arrived_.notify_all();
    return S_OK;
} catch (...) {
    return E_FAIL;
}

}  // namespace host
