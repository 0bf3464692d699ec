// Where everything inside an expert reports the items that were added, removed or changed.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "expkit/Types.h"

namespace expkit {

enum class NotificationKind : std::uint32_t { kAdded = 1, kRemoved, kChanged };

/// May be called from any thread. A notification follows work that has already been done, so one that cannot
/// be delivered is lost rather than made to fail that work.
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
};

}  // namespace expkit
