#include "expkit/task/SyncNotificationHandler.h"

#include "expkit/com/Barrier.h"
#include "expkit/com/Enumerators.h"

namespace expkit {

void SyncNotificationHandler::notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept {
    const std::scoped_lock lock(lock_);
    if (!sink_ || names.empty()) return;

    // A reference for the call, during which the sink may disconnect itself.
    const ComPtr<IqvSysNotificationHandler> sink = sink_;
    barrier([&] {
        return sink->Notify(mainInterface_, static_cast<ULONG>(kind),
                            CqvSysEnumItemNamesSTL::create(names).get());
    });
}

void SyncNotificationHandler::setSink(IqvSysNotificationHandler* sink) noexcept {
    const std::scoped_lock lock(lock_);
    connected_ = sink != nullptr;
    sink_ = ComPtr(sink);
}

}  // namespace expkit
