#include "expkit/task/SyncNotificationHandler.h"

#include <utility>

#include "expkit/com/Barrier.h"
#include "expkit/com/Enumerators.h"
#include "expkit/task/FrameworkCall.h"

namespace expkit {
namespace {

/// Null when there is no memory for it.
template <class Names>
ComPtr<IqvSysEnumStringList> enumerate(Names&& names) noexcept {
    ComPtr<IqvSysEnumStringList> enumerator;
    barrier([&] {
        enumerator = CqvSysEnumItemNamesSTL::create(std::forward<Names>(names));
        return S_OK;
    });
    return enumerator;
}

}  // namespace

/// Its list of names is built already; the framework is only to be called, once the call that promised it, if
/// any, has answered.
class SyncNotificationHandler::Prepared final : public PreparedNotification {
public:
    Prepared(SyncNotificationHandler& handler, const Channel* channel, NotificationKind kind,
             ComPtr<IqvSysEnumStringList> names, std::shared_ptr<AnswerGate> answered) noexcept
        : handler_(handler),
          channel_(channel),
          kind_(kind),
          names_(std::move(names)),
          answered_(std::move(answered)) {}

    void send() noexcept override {
        if (!names_) return;
        if (answered_) std::exchange(answered_, {})->waitForAnswer();
        handler_.deliver(kind_, std::exchange(names_, {}).get(), channel_);
    }

private:
    SyncNotificationHandler& handler_;
    const Channel* channel_;
    NotificationKind kind_;
    ComPtr<IqvSysEnumStringList> names_;
    std::shared_ptr<AnswerGate> answered_;
};

void SyncNotificationHandler::notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept {
    tryNotifyItems(kind, names);
}

bool SyncNotificationHandler::tryNotifyItems(NotificationKind kind, const std::vector<ItemId>& names,
                                             const Channel* channel) noexcept {
    if (channel && !channel->open_ && !names.empty()) {
        const std::scoped_lock lock(lock_);
        return lose();
    }
    if (names.empty() || !isConnected()) return true;
    const ComPtr<IqvSysEnumStringList> enumerator = enumerate(names);
    if (!enumerator) return false;
    return deliver(kind, enumerator.get(), channel);
}

std::unique_ptr<PreparedNotification> SyncNotificationHandler::prepare(NotificationKind kind,
                                                                       std::vector<ItemId> names,
                                                                       const Channel* channel) {
    ComPtr<IqvSysEnumStringList> enumerator = enumerate(std::move(names));
    if (!enumerator) throw std::bad_alloc();
    return std::make_unique<Prepared>(*this, channel, kind, std::move(enumerator), FrameworkCall::gate());
}

bool SyncNotificationHandler::deliver(NotificationKind kind, IqvSysEnumStringList* names,
                                      const Channel* channel) noexcept {
    const std::scoped_lock lock(lock_);
    if (channel && !channel->open_) return lose();
    if (!sink_) return true;
    // A reference for the call, during which the sink may disconnect itself.
    const ComPtr<IqvSysNotificationHandler> sink = sink_;
    // What the sink answers, or throws, is its own affair: the notification has been delivered.
    barrier([&] { return sink->Notify(mainInterface_, static_cast<ULONG>(kind), names); });
    return true;
}

bool SyncNotificationHandler::lose() noexcept {
    // What the framework holds is no longer the closed expert's to change; the expert that took it over
    // finds what it did not hear. Without a sink, nothing is held.
    if (holdings_) holdings_->miss();
    return false;
}

std::shared_ptr<Holdings> SyncNotificationHandler::holdings(std::shared_ptr<Holdings> (*make)()) {
    const std::scoped_lock lock(lock_);
    if (!holdings_) holdings_ = make();
    return holdings_;
}

void SyncNotificationHandler::setSink(IqvSysNotificationHandler* sink) noexcept {
    // What the framework holds ends with the sink that it set. The experts that hold it keep their own share.
    std::shared_ptr<Holdings> dropped;
    const std::scoped_lock lock(lock_);
    connected_ = sink != nullptr;
    sink_ = ComPtr(sink);
    if (!sink) dropped = std::exchange(holdings_, {});
}

}  // namespace expkit
