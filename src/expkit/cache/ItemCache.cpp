#include "expkit/cache/ItemCache.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>

#include "expkit/com/HResultException.h"
#include "qzcfghub/IqvSysPropertyBag.h"

namespace expkit {
namespace {

constexpr RaiseSite kNoSuchItem{"ItemCache", 47};
constexpr RaiseSite kRefusedKindOfItem{"ItemCache", 134};
constexpr RaiseSite kRefusedKindOfItems{"ItemCache", 152};

constexpr NotificationKind kRefusedKind{4};

/// In the milliseconds of GetTickCount64.
constexpr std::uint64_t kReadAgainInterval = 1000;

bool sameValue(const PropertyBagHandle& one, const PropertyBagHandle& other, std::uint32_t tag) {
    ULONG type = 0;
    ULONG otherType = 0;
    if (FAILED(one.bag()->GetPropertyType(tag, &type)) ||
        FAILED(other.bag()->GetPropertyType(tag, &otherType)))
        return false;
    if (type != otherType) return false;
    switch (type) {
    case qvSysPropertyTypeBool: return one.getBool(tag) == other.getBool(tag);
    case qvSysPropertyTypeLong: return one.getLong(tag) == other.getLong(tag);
    case qvSysPropertyTypeULong: return one.getULong(tag) == other.getULong(tag);
    case qvSysPropertyTypeDouble: {
        const double value = one.getDouble(tag);
        const double otherValue = other.getDouble(tag);
        return value == otherValue || (std::isnan(value) && std::isnan(otherValue));
    }
    case qvSysPropertyTypeGuid: return one.getGuid(tag) == other.getGuid(tag);
    case qvSysPropertyTypeString: return one.getString(tag) == other.getString(tag);
    case qvSysPropertyTypeTimestamp: return one.getTimestamp(tag) == other.getTimestamp(tag);
    default: return false;
    }
}

/// The properties that are read anew on request differ from one read to the next, and are left out.
TagVector staticTagsOf(const Item& item, const PropertyBagHandle& bag) {
    TagVector tags = bag.tags();
    std::erase_if(tags,
                  [&](std::uint32_t tag) { return item.getTagKind(propertyOf(tag)) == Mode::kDynamic; });
    std::ranges::sort(tags);
    return tags;
}

bool sameStatic(const Item& one, const PropertyBagHandle& bag, const Item& other,
                const PropertyBagHandle& otherBag) {
    const TagVector tags = staticTagsOf(one, bag);
    return tags == staticTagsOf(other, otherBag) &&
           std::ranges::all_of(tags, [&](std::uint32_t tag) { return sameValue(bag, otherBag, tag); });
}

/// Whether the two show the same, as a framework that only lists them would see it. Two that cannot be
/// compared count as different, for that costs no more than a reading.
bool showTheSame(Item& one, Item& other) noexcept {
    try {
        one.refreshIfStale();
        other.refreshIfStale();
        return sameStatic(one, one.getProperties(), other, other.getProperties());
    } catch (...) {
        return false;
    }
}

/// Reads the item again, and answers whether it shows other values now.
bool readsOtherwise(Item& item) noexcept {
    try {
        const PropertyBagHandle shown = item.getProperties();
        item.markStale();
        item.refreshIfStale();
        return !sameStatic(item, shown, item, item.getProperties());
    } catch (...) {
        // Unread, it stays as it was.
        return false;
    }
}

/// The item that takes over from one built short reads anew what is read on request and the old one showed,
/// as of the last request. What cannot be read stays withdrawn, as after any failed request.
void takeOverReadOnRequest(const Item& old, Item& rebuilt) noexcept {
    try {
        TagSet dynamic;
        rebuilt.getDynamicTags(dynamic);
        TagVector shown = old.getProperties().tags();
        TagVector fresh = rebuilt.getProperties().tags();
        std::ranges::sort(shown);
        std::ranges::sort(fresh);
        TagVector lost;
        std::ranges::copy_if(dynamic, std::back_inserter(lost), [&](std::uint32_t tag) {
            return std::ranges::binary_search(shown, tag) && !std::ranges::binary_search(fresh, tag);
        });
        if (!lost.empty()) rebuilt.updateTags(lost);
    } catch (...) {
    }
}

}  // namespace

void ItemCache::update() {
    if (upToDate_) return;

    const std::scoped_lock lock(itemLock_);
    const std::vector<SharedPtr<Item>> builtShort = itemsBuiltShort();
    // What a failed update left behind is older than anything pending, so it goes first.
    applyTaken();
    {
        const std::scoped_lock pendingLock(pendingLock_);
        taken_ = std::exchange(pending_, {});
    }
    retryUnbuilt();
    applyTaken();
    const bool shortLeft = rebuild(builtShort);
    const bool unreadLeft = readAgain();

    const std::scoped_lock pendingLock(pendingLock_);
    upToDate_ = pending_.empty() && unbuilt_.empty() && !shortLeft && !unreadLeft;
}

/// Strikes each list off once it is applied, so that it can be called again after an exception.
void ItemCache::applyTaken() {
    if (taken_.incomplete) {
        taken_ = {.added = enumerateListed()};
        unbuilt_.clear();
    }
    for (const ItemId& id : std::exchange(taken_.removed, {})) {
        items_.erase(id);
        std::erase(unbuilt_, id);
    }
    for (const ItemId& id : std::exchange(taken_.changed, {})) {
        const auto found = items_.find(id);
        if (found == items_.end()) continue;
        // One that a request could not read all of is read again by this update, and compared with what it
        // showed.
        if (!found->second->isRefreshedShort()) {
            found->second->markStale();
        } else {
            readSoon(found->second);
        }
    }
    if (taken_.added.empty()) return;
    const BuiltItems built = factory_.createItems(taken_.added);
    for (const SharedPtr<Item>& item : built.items) {
        // An object that was reported as added again may have come back as another: only reads made now
        // tell.
        const auto [found, inserted] = items_.try_emplace(item->getName(), item);
        if (!inserted) takeOver(found, item);
    }
    noteUnbuilt(std::exchange(taken_.added, {}), built);
}

/// Drops every item whose object is no longer listed, and answers every listed identifier. A report that was
/// lost may have said that an object went and came back as another, so an item that is kept is built anew
/// too, and the new one takes over from it unless the framework holds sessions of it.
std::vector<ItemId> ItemCache::enumerateListed() {
    std::vector<ItemId> listed = factory_.enumerateItemIds();
    std::ranges::sort(listed);
    std::erase_if(items_,
                  [&](const auto& entry) { return !std::ranges::binary_search(listed, entry.first); });
    for (const auto& [id, item] : items_) item->markStale();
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

void ItemCache::buildAgain(const ItemId& id) noexcept {
    try {
        if (std::ranges::find(unbuilt_, id) == unbuilt_.end()) unbuilt_.push_back(id);
    } catch (const std::bad_alloc&) {
        // Only a listing can find it now.
        const std::scoped_lock lock(pendingLock_);
        pending_.incomplete = true;
    }
}

void ItemCache::noteUnbuilt(const std::vector<ItemId>& asked, const BuiltItems& built) noexcept {
    // Each was built or has gone, which needs no memory to tell.
    if (built.items.size() + built.gone.size() == asked.size()) return;
    try {
        std::vector<ItemId> builtIds;
        builtIds.reserve(built.items.size());
        for (const SharedPtr<Item>& item : built.items) builtIds.push_back(item->getName());
        std::ranges::sort(builtIds);
        for (const ItemId& id : asked) {
            // An object that has gone has nothing to try again, whatever order its reports came in. One that
            // has an item is tried again too, for that item may show what is no longer so.
            if (std::ranges::binary_search(builtIds, id) || std::ranges::count(built.gone, id) != 0) continue;
            if (std::ranges::find(unbuilt_, id) == unbuilt_.end()) unbuilt_.push_back(id);
        }
    } catch (const std::bad_alloc&) {
        // Only a listing can find them now.
        const std::scoped_lock lock(pendingLock_);
        pending_.incomplete = true;
    }
}

std::vector<SharedPtr<Item>> ItemCache::itemsBuiltShort() const {
    std::vector<SharedPtr<Item>> found;
    for (const auto& [id, item] : items_) {
        if (item->isBuiltShort()) found.push_back(item);
    }
    return found;
}

/// An item that a failed read has left with a default is built once more at each later update, until it is
/// built whole. The whole one takes its place.
bool ItemCache::rebuild(const std::vector<SharedPtr<Item>>& builtShort) {
    std::vector<ItemId> ids;
    for (const SharedPtr<Item>& item : builtShort) {
        // Unless it has been removed, or replaced by a new one, since. One that holds sessions waits until
        // they are over.
        const auto found = items_.find(item->getName());
        if (found != items_.end() && found->second.get() == item.get() && !item->holdsSessions())
            ids.push_back(found->first);
    }
    if (!ids.empty()) {
        for (const SharedPtr<Item>& rebuilt : factory_.createItems(ids).items) {
            const auto found = items_.find(rebuilt->getName());
            if (found != items_.end() && !rebuilt->isBuiltShort()) takeOver(found, rebuilt);
        }
    }
    return std::ranges::any_of(items_, [](const auto& entry) { return entry.second->isBuiltShort(); });
}

/// Puts the new item in the old one's place, unless the framework holds sessions that only the old one knows,
/// or the new one could not read what the old one shows. The framework hears of it if the two differ.
void ItemCache::takeOver(std::map<ItemId, SharedPtr<Item>>::iterator found, const SharedPtr<Item>& rebuilt) {
    Item& old = *found->second;
    if (rebuilt->isBuiltShort()) {
        // Until one is built whole, the old one answers with what it had: old, perhaps, but not made up.
        buildAgain(found->first);
        return;
    }
    if (old.holdsSessions()) {
        old.markStale();
        return;
    }
    const bool differs = !showTheSame(old, *rebuilt);
    takeOverReadOnRequest(old, *rebuilt);
    found->second = rebuilt;
    if (differs) factory_.replaced(found->first);
}

/// An item that a refresh could not read all of keeps some values as they were. It is read again at the next
/// update, for the fault may have passed, and then about once a second; the framework hears of it once it
/// shows other values. Answers whether one is left.
bool ItemCache::readAgain() {
    const std::vector<SharedPtr<Item>> readNow = std::exchange(readNow_, {});
    const std::uint64_t now = GetTickCount64();
    const bool due = now >= readAgainAt_;
    bool left = false;
    for (const auto& [id, item] : items_) {
        if (!item->isRefreshedShort()) continue;
        if (due || std::ranges::any_of(readNow, [&](const auto& each) { return each.get() == item.get(); })) {
            if (readsOtherwise(*item)) factory_.replaced(id);
        }
        left = left || item->isRefreshedShort();
    }
    if (due && left) readAgainAt_ = now + kReadAgainInterval;
    return left;
}

void ItemCache::readSoon(const SharedPtr<Item>& item) noexcept {
    if (std::ranges::any_of(readNow_, [&](const auto& each) { return each.get() == item.get(); })) return;
    try {
        readNow_.push_back(item);
    } catch (const std::bad_alloc&) {
        // It is read again when the others are.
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
