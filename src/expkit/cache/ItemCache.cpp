#include "expkit/cache/ItemCache.h"

#include <mutex>
#include <new>
#include <utility>

#include "expkit/com/HResultException.h"

namespace expkit {
namespace {

constexpr RaiseSite kNoSuchItem{"ItemCache", 47};
constexpr RaiseSite kRefusedKindOfItem{"ItemCache", 134};
constexpr RaiseSite kRefusedKindOfItems{"ItemCache", 152};

constexpr NotificationKind kRefusedKind{4};

}  // namespace

void ItemCache::update() {
    if (upToDate_) return;

    const std::scoped_lock lock(itemLock_);
    // What a failed update left behind is older than anything pending, so it goes first.
    applyTaken();
    {
        const std::scoped_lock pendingLock(pendingLock_);
        taken_ = std::exchange(pending_, {});
    }
    applyTaken();

    const std::scoped_lock pendingLock(pendingLock_);
    upToDate_ = pending_.empty();
}

/// Strikes each list off once it is applied, so that it can be called again after an exception.
void ItemCache::applyTaken() {
    if (taken_.incomplete) {
        taken_ = {.added = factory_.enumerateItemIds()};
        items_.clear();
    }
    for (const ItemId& id : std::exchange(taken_.removed, {})) items_.erase(id);
    for (const ItemId& id : std::exchange(taken_.changed, {})) {
        if (const auto found = items_.find(id); found != items_.end()) found->second->markStale();
    }
    if (taken_.added.empty()) return;
    for (const SharedPtr<Item>& item : factory_.createItems(taken_.added)) {
        items_.try_emplace(item->getName(), item);
    }
    taken_ = {};
}

void ItemCache::record(std::vector<ItemId>& pendingList, std::span<const ItemId> ids) noexcept {
    if (ids.empty()) return;
    const std::scoped_lock lock(pendingLock_);
    upToDate_ = false;
    try {
        pendingList.insert(pendingList.end(), ids.begin(), ids.end());
    } catch (const std::bad_alloc&) {
        pending_.incomplete = true;
    }
}

void ItemCache::getItemIds(std::vector<ItemId>& ids) const {
    const std::scoped_lock lock(itemLock_);
    ids.reserve(ids.size() + items_.size());
    for (const auto& [id, item] : items_) ids.push_back(id);
}

bool ItemCache::isEmpty() const {
    const std::scoped_lock lock(itemLock_);
    return items_.empty();
}

SharedPtr<Item> ItemCache::getItem(const ItemId& id) const {
    {
        const std::scoped_lock lock(itemLock_);
        if (const auto found = items_.find(id); found != items_.end()) return found->second;
    }
    throw ItemNotExistException(kNoSuchItem);
}

bool ItemCache::contains(const ItemId& id) const {
    const std::scoped_lock lock(itemLock_);
    return items_.contains(id);
}

std::vector<SharedPtr<Item>> ItemCache::getAllItems() const {
    const std::scoped_lock lock(itemLock_);
    std::vector<SharedPtr<Item>> all;
    all.reserve(items_.size());
    for (const auto& [id, item] : items_) all.push_back(item);
    return all;
}

void ItemCache::notifyItems(NotificationKind kind, const std::vector<ItemId>& ids) {
    if (kind == kRefusedKind) throw UnexpectedException(kRefusedKindOfItems);
    switch (kind) {
    case NotificationKind::kAdded: return itemsAdded(ids);
    case NotificationKind::kRemoved: return itemsRemoved(ids);
    case NotificationKind::kChanged: return itemsChanged(ids);
    }
}

void ItemCache::notifyItem(NotificationKind kind, const ItemId& id) {
    if (kind == kRefusedKind) throw UnexpectedException(kRefusedKindOfItem);
    switch (kind) {
    case NotificationKind::kAdded: return itemAdded(id);
    case NotificationKind::kRemoved: return itemRemoved(id);
    case NotificationKind::kChanged: return itemChanged(id);
    }
}

}  // namespace expkit
