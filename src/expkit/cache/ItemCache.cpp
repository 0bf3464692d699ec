#include "expkit/cache/ItemCache.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "expkit/com/HResultException.h"
#include "qzcfghub/IqvSysPropertyBag.h"

namespace expkit {
namespace {

constexpr RaiseSite kNoSuchItem{"ItemCache", 47};
constexpr RaiseSite kRefusedKindOfItem{"ItemCache", 134};
constexpr RaiseSite kRefusedKindOfItems{"ItemCache", 152};

constexpr NotificationKind kRefusedKind{4};

/// A build or a read that keeps failing is tried no more often than this, so that it costs a request for
/// another item next to nothing, and one for itself no more than a fault that passes by itself needs.
constexpr std::uint64_t kRetryInterval = 1000;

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

/// Reads the item again, and answers whether it shows other values now, or may.
bool readsOtherwise(Item& item) noexcept {
    std::optional<PropertyBagHandle> shown;
    try {
        shown.emplace(item.getProperties());
        item.markStale();
        item.refreshIfStale();
        return !sameStatic(item, *shown, item, item.getProperties());
    } catch (...) {
        // Unread, it stays as it was. A read that stopped halfway keeps what it had read, which the next one
        // would take for what the item showed.
        if (!shown) return false;
        try {
            return !sameStatic(item, *shown, item, item.getProperties());
        } catch (...) {
            return true;
        }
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
    if (upToDate_ && !retryDue()) return;

    const std::scoped_lock lock(itemLock_);
    // What a failed update left behind is older than anything pending, so it goes first.
    applyTaken();
    {
        const std::scoped_lock pendingLock(pendingLock_);
        taken_ = std::exchange(pending_, {});
    }
    const std::uint64_t now = GetTickCount64();
    retryUnbuilt(now);
    applyTaken();
    rebuild(now);
    readAgain(now);
    scheduleRetries();
    if (retryPending() && retryPending_) retryPending_();

    const std::scoped_lock pendingLock(pendingLock_);
    upToDate_ = pending_.empty();
}

bool ItemCache::retryDue() const noexcept {
    const std::uint64_t next = nextRetry_;
    return next != kNever && GetTickCount64() >= next;
}

/// Strikes each list off once it is applied, so that it can be called again after an exception.
void ItemCache::applyTaken() {
    if (taken_.incomplete) {
        taken_ = {.added = enumerate()};
        // What is still listed is tried now, and keeps whether someone has been answered with its failure.
        std::erase_if(unbuilt_, [&](const auto& entry) {
            return !std::ranges::binary_search(taken_.added, entry.first);
        });
        const std::uint64_t due = GetTickCount64() + kRetryInterval;
        for (auto& [id, retry] : unbuilt_) retry.due = due;
    }
    for (const ItemId& id : std::exchange(taken_.removed, {})) {
        items_.erase(id);
        unbuilt_.erase(id);
        builtShort_.erase(id);
        refreshedShort_.erase(id);
    }
    for (const ItemId& id : std::exchange(taken_.changed, {})) {
        const auto found = items_.find(id);
        if (found == items_.end()) continue;
        // One that a request could not read all of is read again by this update, and compared with what it
        // showed.
        if (!found->second->isRefreshedShort()) {
            found->second->markStale();
        } else {
            noteRefreshedShort(found->first, *found->second, 0);
        }
    }
    if (taken_.added.empty()) return;
    const BuiltItems built = factory_.createItems(taken_.added);
    noteBuilt(built);
    noteUnbuilt(std::exchange(taken_.added, {}), built);
}

/// Keeps every item whose object is still listed, for the framework may hold sessions and handles of it, and
/// answers every identifier listed: one that has an item is built anew as well, for its object may have gone
/// and come back as another while the reports were lost. The old item stays as it was shown, for the new one
/// is held against it: marked stale, it would read what moved meanwhile, and no one would tell the framework.
std::vector<ItemId> ItemCache::enumerate() {
    std::vector<ItemId> listed = factory_.enumerateItemIds();
    std::ranges::sort(listed);
    std::erase_if(items_,
                  [&](const auto& entry) { return !std::ranges::binary_search(listed, entry.first); });
    return listed;
}

/// Those that are due are built again with the additions. Each stays in the list, with what stopped it,
/// until it is built.
void ItemCache::retryUnbuilt(std::uint64_t now) {
    if (unbuilt_.empty() || taken_.incomplete) return;
    // The copy is made first, so that nothing is lost if there is no room.
    std::vector<ItemId> retried = taken_.added;
    for (const auto& [id, retry] : unbuilt_) {
        if (retry.due <= now) retried.push_back(id);
    }
    if (retried.size() == taken_.added.size()) return;
    taken_.added = std::move(retried);
    for (auto& [id, retry] : unbuilt_) {
        if (retry.due <= now) retry.due = now + kRetryInterval;
    }
}

void ItemCache::noteBuilt(const BuiltItems& built) {
    for (const SharedPtr<Item>& item : built.items) {
        const auto [entry, placed] = items_.try_emplace(item->getName(), item);
        if (!placed) {
            // An object that was reported as added again may have come back as another: only reads made now
            // tell. One that could not be built whole is built anew again, as one that could not be built.
            if (takeOver(entry, item)) {
                unbuilt_.erase(entry->first);
            } else if (item->isBuiltShort()) {
                // What the old one reads on refresh is read now, and the framework hears if it moved; what
                // is read only as an item is built waits for the item built whole.
                if (readsOtherwise(*entry->second)) factory_.replaced(entry->first);
                try {
                    unbuilt_.try_emplace(entry->first, Retry{GetTickCount64() + kRetryInterval});
                } catch (const std::bad_alloc&) {
                    // The old one stays, and is put right once its object changes.
                }
            }
            continue;
        }
        noteBuiltShort(entry->first, item);
        // Whoever asked for it while it could not be built has heard only why.
        const auto unbuilt = unbuilt_.find(entry->first);
        if (unbuilt == unbuilt_.end()) continue;
        const bool answered = unbuilt->second.answered;
        unbuilt_.erase(unbuilt);
        if (answered) factory_.replaced(entry->first);
    }
}

void ItemCache::noteUnbuilt(const std::vector<ItemId>& asked, const BuiltItems& built) noexcept {
    // An object that has gone has nothing to try again, whatever order its reports came in.
    for (const ItemId& id : built.gone) unbuilt_.erase(id);
    // Each other was built, which needs no memory to tell.
    if (built.items.size() + built.gone.size() == asked.size()) return;
    const std::uint64_t due = GetTickCount64() + kRetryInterval;
    auto failed = built.failed.begin();
    try {
        std::vector<ItemId> builtIds;
        builtIds.reserve(built.items.size());
        for (const SharedPtr<Item>& item : built.items) builtIds.push_back(item->getName());
        std::ranges::sort(builtIds);
        for (const ItemId& id : asked) {
            std::exception_ptr failure;
            if (failed != built.failed.end() && failed->first == id) failure = (failed++)->second;
            if (std::ranges::binary_search(builtIds, id) || std::ranges::count(built.gone, id) != 0) continue;
            // One that has an item is tried again too, for that item may show what is no longer so. One that
            // is tried again keeps the time of that try.
            unbuilt_.try_emplace(id, Retry{due}).first->second.failure = failure;
            if (const auto old = items_.find(id); old != items_.end()) {
                if (readsOtherwise(*old->second)) factory_.replaced(id);
            }
        }
    } catch (const std::bad_alloc&) {
        // Only a listing can find them now.
        const std::scoped_lock lock(pendingLock_);
        pending_.incomplete = true;
    }
}

void ItemCache::noteBuiltShort(const ItemId& id, const SharedPtr<Item>& item) noexcept {
    if (!item->isBuiltShort()) return;
    try {
        builtShort_.insert_or_assign(id, Retry{GetTickCount64() + kRetryInterval});
    } catch (const std::bad_alloc&) {
        // It stays as it is built, and is put right once its object changes.
    }
}

/// An item that a failed read has left with a default is built once more when it is due, until it is built
/// whole. The whole one takes its place.
void ItemCache::rebuild(std::uint64_t now) {
    std::vector<ItemId> ids;
    for (auto entry = builtShort_.begin(); entry != builtShort_.end();) {
        // Unless it has been removed, or replaced by one built whole, since.
        const auto found = items_.find(entry->first);
        if (found == items_.end() || !found->second->isBuiltShort()) {
            entry = builtShort_.erase(entry);
            continue;
        }
        // One that holds sessions waits until they are over.
        if (entry->second.due <= now) {
            entry->second.due = now + kRetryInterval;
            if (!found->second->holdsSessions()) ids.push_back(entry->first);
        }
        ++entry;
    }
    if (ids.empty()) return;
    for (const SharedPtr<Item>& rebuilt : factory_.createItems(ids).items) {
        const auto found = items_.find(rebuilt->getName());
        if (found != items_.end() && !rebuilt->isBuiltShort()) takeOver(found, rebuilt);
    }
}

/// Puts the new item in the old one's place, unless the framework holds sessions that only the old one knows,
/// or the new one could not read what the old one shows. The framework hears of it if the two differ. Answers
/// whether the new one took the place.
bool ItemCache::takeOver(std::map<ItemId, SharedPtr<Item>>::iterator found, const SharedPtr<Item>& rebuilt) {
    Item& old = *found->second;
    // Until one is built whole, the old one answers with what it had: old, perhaps, but not made up. Marked
    // stale, it would read the new values with no word to the framework.
    if (rebuilt->isBuiltShort()) return false;
    if (old.holdsSessions()) {
        old.markStale();
        return false;
    }
    const bool differs = !showTheSame(old, *rebuilt);
    takeOverReadOnRequest(old, *rebuilt);
    found->second = rebuilt;
    builtShort_.erase(found->first);
    refreshedShort_.erase(found->first);
    noteBuiltShort(found->first, rebuilt);
    // The comparison has refreshed the new one, which may not have read all.
    noteRefreshedShort(found->first, *rebuilt, GetTickCount64() + kRetryInterval);
    if (differs) factory_.replaced(found->first);
    return true;
}

void ItemCache::noteRefreshedShort(const ItemId& id, Item& item, std::uint64_t due) noexcept {
    if (!item.isRefreshedShort()) return;
    try {
        refreshedShort_.insert_or_assign(id, Retry{due});
    } catch (const std::bad_alloc&) {
        // With no room in the list, the next request for it reads it again.
        item.markStale();
    }
}

/// An item that a refresh could not read all of keeps some values as they were. It is read again at the next
/// update, for the fault may have passed, and then no sooner than a second after its last try, until it reads
/// whole; the framework hears of it once it shows other values.
void ItemCache::readAgain(std::uint64_t now) {
    for (auto entry = refreshedShort_.begin(); entry != refreshedShort_.end();) {
        const auto found = items_.find(entry->first);
        if (found != items_.end() && found->second->isRefreshedShort() && entry->second.due <= now) {
            entry->second.due = now + kRetryInterval;
            if (readsOtherwise(*found->second)) factory_.replaced(found->first);
        }
        // Unless it has been removed, or has read whole, since.
        if (found == items_.end() || !found->second->isRefreshedShort()) {
            entry = refreshedShort_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void ItemCache::scheduleRetries() noexcept {
    std::uint64_t next = kNever;
    for (const auto* list : {&unbuilt_, &builtShort_, &refreshedShort_}) {
        for (const auto& [id, retry] : *list) next = std::min(next, retry.due);
    }
    nextRetry_ = next;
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
    std::exception_ptr failure;
    {
        const std::scoped_lock lock(itemLock_);
        if (const auto found = items_.find(id); found != items_.end()) return found->second;
        if (const auto unbuilt = unbuilt_.find(id); unbuilt != unbuilt_.end() && unbuilt->second.failure) {
            failure = unbuilt->second.failure;
            unbuilt->second.answered = true;
        }
    }
    // Its object is there, so the framework hears why it cannot have the item, rather than that it has gone.
    if (failure) std::rethrow_exception(failure);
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
