#include "expkit/cache/ItemCache.h"

#include <algorithm>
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
    retryUnbuilt();
    applyTaken();

    const std::scoped_lock pendingLock(pendingLock_);
    upToDate_ = pending_.empty() && unbuilt_.empty();
}

/// Strikes each list off once it is applied, so that it can be called again after an exception.
void ItemCache::applyTaken() {
    if (taken_.incomplete) {
        taken_ = {.added = enumerateNew()};
        unbuilt_.clear();
    }
    for (const ItemId& id : std::exchange(taken_.removed, {})) {
        items_.erase(id);
        std::erase(unbuilt_, id);
    }
    for (const ItemId& id : std::exchange(taken_.changed, {})) {
        if (const auto found = items_.find(id); found != items_.end()) found->second->markStale();
    }
    if (taken_.added.empty()) return;
    const BuiltItems built = factory_.createItems(taken_.added);
    for (const SharedPtr<Item>& item : built.items) items_.try_emplace(item->getName(), item);
    noteUnbuilt(std::exchange(taken_.added, {}), built.gone);
}

/// Keeps every item whose object is still listed, for the framework may hold sessions and handles of it, and
/// answers the identifiers that have no item yet.
std::vector<ItemId> ItemCache::enumerateNew() {
    std::vector<ItemId> listed = factory_.enumerateItemIds();
    std::ranges::sort(listed);
    std::erase_if(items_,
                  [&](const auto& entry) { return !std::ranges::binary_search(listed, entry.first); });
    for (const auto& [id, item] : items_) item->markStale();
    std::erase_if(listed, [&](const ItemId& id) { return items_.contains(id); });
    return listed;
}

void ItemCache::retryUnbuilt() {
    if (unbuilt_.empty() || taken_.incomplete) return;
    // The copy is made first, so that nothing is lost if there is no room.
    std::vector<ItemId> retried = taken_.added;
    retried.insert(retried.end(), unbuilt_.begin(), unbuilt_.end());
    taken_.added = std::move(retried);
    unbuilt_.clear();
}

void ItemCache::noteUnbuilt(const std::vector<ItemId>& asked, const std::vector<ItemId>& gone) noexcept {
    try {
        for (const ItemId& id : asked) {
            // An object that has gone has nothing to try again, whatever order its reports came in.
            if (items_.contains(id) || std::ranges::count(gone, id) != 0) continue;
            if (std::ranges::find(unbuilt_, id) == unbuilt_.end()) unbuilt_.push_back(id);
        }
    } catch (const std::bad_alloc&) {
        // Only a listing can find them now.
        const std::scoped_lock lock(pendingLock_);
        pending_.incomplete = true;
    }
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
