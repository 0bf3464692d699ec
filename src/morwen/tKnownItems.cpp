#include "morwen/tKnownItems.h"

#include <mutex>
#include <new>
#include <utility>

#include "morwen/tChangeReporter.h"

namespace nQZMorwen100 {

using expkit::ItemId;

std::vector<ItemId> tKnownItems::enumerateItemIds() {
    std::vector<ItemId> ids = factory_.enumerateItemIds();
    std::set<ItemId> listed(ids.begin(), ids.end());
    const std::scoped_lock lock(lock_);
    if (!listingBegun_) {
        // The listing that asked is about to show them, and an event may come before they are built.
        ids_.merge(listed);
        listing_ = !ids.empty();
    }
    listingBegun_ = true;
    return ids;
}

expkit::BuiltItems tKnownItems::createItems(const std::vector<ItemId>& ids) {
    expkit::BuiltItems items = factory_.createItems(ids);
    std::set<ItemId> built;
    for (const expkit::SharedPtr<expkit::Item>& item : items.items) built.insert(item->getName());

    std::unique_lock lock(lock_);
    if (std::exchange(listing_, false)) {
        // The listing shows only what was built. The cache tries the others again, and they are announced.
        for (const ItemId& id : ids) {
            if (!built.contains(id)) ids_.erase(id);
        }
        return items;
    }
    tStorageChanges unheard;
    for (auto next = built.begin(); next != built.end();) {
        const auto id = next++;
        if (!ids_.contains(*id)) unheard.built.insert(built.extract(id));
    }
    lock.unlock();
    if (!unheard.empty() && reporter_) reporter_->post(std::move(unheard));
    return items;
}

void tKnownItems::replaced(const ItemId& id) noexcept {
    if (!reporter_ || !contains(id)) return;
    tStorageChanges news;
    try {
        news.modified.insert(id);
    } catch (const std::bad_alloc&) {
        // A comparison with what the framework has heard finds it.
        news.compare = true;
    }
    reporter_->post(std::move(news));
}

void tKnownItems::forget(std::span<const ItemId> removed) noexcept {
    const std::scoped_lock lock(lock_);
    for (const ItemId& id : removed) ids_.erase(id);
}

void tKnownItems::learn(std::set<ItemId>&& added) noexcept {
    const std::scoped_lock lock(lock_);
    ids_.merge(added);
}

bool tKnownItems::contains(const ItemId& id) const noexcept {
    const std::scoped_lock lock(lock_);
    return ids_.contains(id);
}

std::vector<ItemId> tKnownItems::all() const {
    const std::scoped_lock lock(lock_);
    return {ids_.begin(), ids_.end()};
}

bool tKnownItems::wasLeftOut(const ItemId& id) const noexcept {
    const std::scoped_lock lock(lock_);
    return listingBegun_ && !ids_.contains(id);
}

}  // namespace nQZMorwen100
