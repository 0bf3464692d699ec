// Delivers notifications to the framework's sink, one at a time and on the caller's thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "bramble/CqzCS.h"
#include "expkit/com/ComPtr.h"
#include "expkit/task/NotificationHandler.h"
#include "qzcfghub/IqvSysNotificationHandler.h"

namespace expkit {

/// The sink may call back into the expert, which puts this lock outside all of the expert's own: whoever
/// holds one of those reports through an AsyncNotificationHandler instead.
class SyncNotificationHandler final : public NotificationHandler {
public:
    /// `mainInterface` is the expert as the framework knows it, and goes along with every notification.
    explicit SyncNotificationHandler(IUnknown* mainInterface) : mainInterface_(mainInterface) {}

    void notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept override;
    bool isConnected() const noexcept override { return connected_; }
    bool tryNotifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept override {
        return tryNotifyItems(kind, names, nullptr);
    }
    /// What is prepared during a call of the framework's waits, when sent, until that call has answered.
    std::unique_ptr<PreparedNotification> prepare(NotificationKind kind, std::vector<ItemId> names) override {
        return prepare(kind, std::move(names), nullptr);
    }
    /// They last until the sink is dropped.
    std::shared_ptr<Holdings> holdings(std::shared_ptr<Holdings> (*make)()) override;

    /// Waits for a notification in progress on another thread. `sink` may be null.
    void setSink(IqvSysNotificationHandler* sink) noexcept;
    void disconnect() noexcept { setSink(nullptr); }

    /// Waits likewise, and keeps further notifications waiting for as long as the result is held.
    [[nodiscard]] std::unique_lock<Bramble::CqzCS> holdBack() { return std::unique_lock(lock_); }

    class Channel;

private:
    class Prepared;

    bool tryNotifyItems(NotificationKind kind, const std::vector<ItemId>& names,
                        const Channel* channel) noexcept;
    std::unique_ptr<PreparedNotification> prepare(NotificationKind kind, std::vector<ItemId> names,
                                                  const Channel* channel);

    /// Calls the sink, if there is one and `channel`, if given, is open. Answers false if the channel is
    /// closed: the news is lost, and the holdings are marked for it.
    bool deliver(NotificationKind kind, IqvSysEnumStringList* names, const Channel* channel) noexcept;
    /// Under the lock.
    bool lose() noexcept;

    /// Guards the sink, the holdings and writes to the flag, and is held while the sink runs.
    Bramble::CqzCS lock_;
    ComPtr<IqvSysNotificationHandler> sink_;
    std::shared_ptr<Holdings> holdings_;
    std::atomic<bool> connected_ = false;
    IUnknown* mainInterface_;
};

/// What one expert delivers through. Closed, it falls silent for good, while the handler goes on serving the
/// expert that came after it.
class SyncNotificationHandler::Channel final : public NotificationHandler {
public:
    explicit Channel(SyncNotificationHandler& handler) noexcept : handler_(handler) {}

    void notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept override {
        tryNotifyItems(kind, names);
    }
    bool isConnected() const noexcept override { return open_ && handler_.isConnected(); }
    bool tryNotifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept override {
        return handler_.tryNotifyItems(kind, names, this);
    }
    std::unique_ptr<PreparedNotification> prepare(NotificationKind kind, std::vector<ItemId> names) override {
        return handler_.prepare(kind, std::move(names), this);
    }
    std::shared_ptr<Holdings> holdings(std::shared_ptr<Holdings> (*make)()) override {
        return handler_.holdings(make);
    }

    /// Waits for a notification in progress on another thread, and lets nothing more through. What it is
    /// asked to deliver from then on is not heard, nor is what the expert had seen and not yet told.
    void close() noexcept {
        const auto quiet = handler_.holdBack();
        open_ = false;
        (void)handler_.lose();
    }

private:
    friend class SyncNotificationHandler;

    SyncNotificationHandler& handler_;
    std::atomic<bool> open_ = true;  ///< Cleared under the handler's lock.
};

}  // namespace expkit
