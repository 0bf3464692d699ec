#include "morwen/tKnownItems.h"

#include <mutex>

namespace nQZMorwen100 {

using expkit::ItemId;

std::vector<ItemId> tKnownItems::enumerateItemIds() {
    {
        const std::scoped_lock lock(lock_);
        listingBegun_ = true;
    }
    std::vector<ItemId> ids = factory_.enumerateItemIds();
    add(ids);
    return ids;
}

void tKnownItems::replace(std::span<const ItemId> removed, std::span<const ItemId> added) {
    std::set<ItemId> learnt(added.begin(), added.end());
    const std::scoped_lock lock(lock_);
    for (const ItemId& id : removed) ids_.erase(id);
    ids_.merge(learnt);
}

bool tKnownItems::contains(const ItemId& id) const noexcept {
    const std::scoped_lock lock(lock_);
    return ids_.contains(id);
}

bool tKnownItems::wasLeftOut(const ItemId& id) const noexcept {
    const std::scoped_lock lock(lock_);
    return listingBegun_ && !ids_.contains(id);
}

}  // namespace nQZMorwen100
