// Where everything inside an expert reports the items that were added, removed or changed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "expkit/Types.h"

namespace expkit {

enum class NotificationKind : std::uint32_t { kAdded = 1, kRemoved, kChanged };

/// A notification that holds all that its delivery needs, so that sending it cannot fail for want of memory.
class PreparedNotification {
public:
    virtual ~PreparedNotification() = default;

    /// Delivers it on the caller's thread. Only the first call counts.
    virtual void send() noexcept = 0;
};

/// What the framework holds of an expert's items. It belongs to the framework's sink rather than to one
/// expert, so that an expert built anew over the same sink takes it over.
class Holdings {
public:
    virtual ~Holdings() = default;

    /// Marks that news of them went undelivered, from an expert that the framework has left: the expert
    /// that took them over compares what the framework holds with the storage.
    void miss() noexcept { missed_ = true; }
    bool takeMissed() noexcept { return missed_.exchange(false); }

private:
    std::atomic<bool> missed_ = false;
};

/// May be called from any thread. A notification follows work that has already been done, so one that cannot
/// be delivered is lost rather than made to fail that work. Whoever has to know asks `tryNotifyItems`.
class NotificationHandler {
public:
    virtual ~NotificationHandler() = default;

    virtual void notifyItem(NotificationKind kind, const ItemId& name) noexcept {
        try {
            notifyItems(kind, {name});
        } catch (const std::bad_alloc&) {
        }
    }

    virtual void notifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept = 0;

    /// Whether anyone listens. Takes no lock.
    virtual bool isConnected() const noexcept = 0;

    /// False when the notification could not be built or handed on. One that a listener refuses counts as
    /// delivered.
    virtual bool tryNotifyItems(NotificationKind kind, const std::vector<ItemId>& names) noexcept {
        notifyItems(kind, names);
        return true;
    }

    /// Builds a notification to be sent later. Throws std::bad_alloc.
    virtual std::unique_ptr<PreparedNotification> prepare(NotificationKind kind, std::vector<ItemId> names);

    /// The holdings kept with the framework's sink, which `make` makes where there are none yet. A handler
    /// that keeps none answers new ones each time. Throws std::bad_alloc.
    virtual std::shared_ptr<Holdings> holdings(std::shared_ptr<Holdings> (*make)()) { return make(); }
};

namespace detail {

/// Sends through the handler's own `notifyItems`, which may lose it.
class DeferredNotification final : public PreparedNotification {
public:
    DeferredNotification(NotificationHandler& handler, NotificationKind kind,
                         std::vector<ItemId> names) noexcept
        : handler_(handler), kind_(kind), names_(std::move(names)) {}

    void send() noexcept override { handler_.notifyItems(kind_, std::exchange(names_, {})); }

private:
    NotificationHandler& handler_;
    NotificationKind kind_;
    std::vector<ItemId> names_;
};

}  // namespace detail

inline std::unique_ptr<PreparedNotification> NotificationHandler::prepare(NotificationKind kind,
                                                                          std::vector<ItemId> names) {
    return std::make_unique<detail::DeferredNotification>(*this, kind, std::move(names));
}

}  // namespace expkit
