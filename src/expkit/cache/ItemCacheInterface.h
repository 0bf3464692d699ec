// An expert's items, as their users see them. Changes are reported first and take effect at the next update.
// Every operation may be called from any thread.
#pragma once

#include <vector>

#include "expkit/cache/Item.h"
#include "expkit/cache/SharedPtr.h"
#include "expkit/task/NotificationHandler.h"

namespace expkit {

class ItemCacheInterface {
public:
    /// Applies all that was reported before the call: removals, then changes, then additions. The first
    /// update builds every item instead. One that throws loses nothing, and the next takes up its work.
    virtual void update() = 0;

    // Look-ups wait for an update in progress. Lists are in the order of the identifiers.

    /// Appends to `ids`.
    virtual void getItemIds(std::vector<ItemId>& ids) const = 0;
    virtual bool isEmpty() const = 0;
    /// Throws ItemNotExistException; or, for an object that is there but whose item could not be built, what
    /// stopped the build. The item outlives its removal for as long as the pointer is held.
    virtual SharedPtr<Item> getItem(const ItemId& id) const = 0;
    virtual bool contains(const ItemId& id) const = 0;
    virtual std::vector<SharedPtr<Item>> getAllItems() const = 0;

    // Reports never wait for an update.

    virtual void itemAdded(const ItemId& id) noexcept = 0;
    virtual void itemsAdded(const std::vector<ItemId>& ids) noexcept = 0;
    virtual void itemChanged(const ItemId& id) noexcept = 0;
    virtual void itemsChanged(const std::vector<ItemId>& ids) noexcept = 0;
    virtual void itemRemoved(const ItemId& id) noexcept = 0;
    virtual void itemsRemoved(const std::vector<ItemId>& ids) noexcept = 0;

    /// Reports by kind. Kind 4 throws UnexpectedException; any other unknown kind is ignored.
    virtual void notifyItems(NotificationKind kind, const std::vector<ItemId>& ids) = 0;
    virtual void notifyItem(NotificationKind kind, const ItemId& id) = 0;

protected:
    ~ItemCacheInterface() = default;
};

}  // namespace expkit
