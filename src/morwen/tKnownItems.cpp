#include "morwen/tKnownItems.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

#include "morwen/tChangeReporter.h"

namespace nQZMorwen100 {

using expkit::ItemId;

expkit::BuiltItems tKnownItems::createItems(const std::vector<ItemId>& ids) {
    expkit::BuiltItems items = factory_.createItems(ids);
    tStorageChanges unheard;
    for (const expkit::SharedPtr<expkit::Item>& item : items.items) unheard.built.insert(item->getName());

    std::unique_lock lock(lock_);
    // Before the first listing has been handed over, that listing brings them in, unless it had looked the
    // items up before they were built.
    if (!listed_) {
        builtUnlisted_.merge(unheard.built);
        return items;
    }
    std::erase_if(unheard.built, [&](const ItemId& id) { return isKnown(id); });
    lock.unlock();
    if (!unheard.empty() && reporter_) reporter_->post(std::move(unheard));
    return items;
}

tKnownItems::tListing::tListing(tKnownItems& known) : known_(known) {
    const std::scoped_lock lock(known_.lock_);
    began_ = ++known_.listingsBegun_;
    known_.listings_.insert(began_);
}

tKnownItems::tListing::~tListing() {
    const std::scoped_lock lock(known_.lock_);
    known_.listings_.erase(known_.listings_.find(began_));
    known_.prune();
}

void tKnownItems::tListing::deliver(std::vector<ItemId>& ids) {
    // Made ready first, so that nothing fails once the framework counts as having them.
    std::set<ItemId> given(ids.begin(), ids.end());
    std::vector<ItemId> outdated;
    outdated.reserve(ids.size());
    tStorageChanges news;
    {
        const std::scoped_lock lock(known_.lock_);
        for (ItemId& id : ids) {
            const auto went = known_.vanished_.find(id);
            if (went != known_.vanished_.end() && went->second >= began_) {
                given.erase(id);
                id.clear();
                continue;
            }
            const auto changed = known_.changedUnknown_.find(id);
            if (changed != known_.changedUnknown_.end() && changed->second >= began_) outdated.push_back(id);
        }
        known_.ids_.merge(given);
        news.built = known_.markListed();
    }
    if ((outdated.empty() && news.empty()) || !known_.reporter_) return;
    // The framework has it now, perhaps as it was before the change, and hears of the change in its turn.
    try {
        news.modified.insert(outdated.begin(), outdated.end());
    } catch (const std::bad_alloc&) {
        news.compare = true;
    }
    known_.reporter_->post(std::move(news));
}

bool tKnownItems::decide(tAnnouncement& told) noexcept {
    // Everything that the lock may keep is made ready first. Without it, the additions are left to a
    // comparison, and a listing under way may show a vanished object once more; the removal is not held up
    // for that.
    std::map<ItemId, std::uint64_t> vanished, changed;
    std::set<ItemId> claimed;
    bool whole = true;
    try {
        for (const ItemId& id : told.vanished) vanished.emplace(id, 0);
        for (const ItemId& id : told.changed) changed.emplace(id, 0);
        claimed.insert(told.added.begin(), told.added.end());
    } catch (...) {
        claimed.clear();
        told.added.clear();
        whole = false;
    }
    std::ranges::sort(told.removed);

    const std::scoped_lock lock(lock_);
    if (!listings_.empty()) {
        for (auto& [id, when] : vanished) {
            when = listingsBegun_;
            if (const auto recorded = vanished_.find(id); recorded != vanished_.end())
                recorded->second = when;
        }
        vanished_.merge(vanished);
    }
    // The first listing has nothing to bring in of an object that has gone.
    for (const ItemId& id : told.vanished) builtUnlisted_.erase(id);
    std::erase_if(told.removed, [&](const ItemId& id) { return !ids_.contains(id); });
    // Known once this announcement's removals have been heard.
    const auto staysKnown = [&](const ItemId& id) {
        return (ids_.contains(id) && !std::ranges::binary_search(told.removed, id)) || adding_.contains(id);
    };
    // What the framework has not been given has not changed for it, unless a listing under way hands it over.
    // Should a listing have left it out, the cache builds it again, and it is announced then.
    if (!listings_.empty()) {
        // One that is added now is read anew by the framework anyway.
        std::erase_if(changed, [&](const auto& entry) {
            return staysKnown(entry.first) || std::ranges::count(told.added, entry.first) != 0;
        });
        for (auto& [id, when] : changed) {
            when = listingsBegun_;
            if (const auto recorded = changedUnknown_.find(id); recorded != changedUnknown_.end())
                recorded->second = when;
        }
        changedUnknown_.merge(changed);
    }
    std::erase_if(told.changed, std::not_fn(staysKnown));
    std::ranges::sort(told.added);
    const auto [first, last] = std::ranges::unique(told.added);
    told.added.erase(first, last);
    std::erase_if(told.added, staysKnown);
    std::erase_if(claimed, [&](const ItemId& id) { return !std::ranges::binary_search(told.added, id); });
    adding_.merge(claimed);
    return whole;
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

void tKnownItems::heardRemoved(std::span<const ItemId> removed) noexcept {
    const std::scoped_lock lock(lock_);
    for (const ItemId& id : removed) ids_.erase(id);
}

void tKnownItems::heardAdded(std::span<const ItemId> added, bool heard) noexcept {
    const std::scoped_lock lock(lock_);
    // One that a listing has handed over meanwhile is known already, whether or not it was heard.
    for (const ItemId& id : added) {
        auto node = adding_.extract(id);
        if (heard) changedUnknown_.erase(id);
        if (heard && !node.empty()) ids_.insert(std::move(node));
    }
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
    return listed_ && !ids_.contains(id);
}

std::set<ItemId> tKnownItems::markListed() noexcept {
    if (std::exchange(listed_, true)) return {};
    std::set<ItemId> unheard = std::exchange(builtUnlisted_, {});
    std::erase_if(unheard, [&](const ItemId& id) { return isKnown(id); });
    return unheard;
}

void tKnownItems::countAsListed() noexcept {
    tStorageChanges news;
    {
        const std::scoped_lock lock(lock_);
        news.built = markListed();
    }
    if (!news.empty() && reporter_) reporter_->post(std::move(news));
}

bool tKnownItems::isKnown(const ItemId& id) const noexcept {
    return ids_.contains(id) || adding_.contains(id);
}

void tKnownItems::prune() noexcept {
    if (listings_.empty()) {
        vanished_.clear();
        changedUnknown_.clear();
        return;
    }
    const std::uint64_t oldest = *listings_.begin();
    std::erase_if(vanished_, [&](const auto& entry) { return entry.second < oldest; });
    std::erase_if(changedUnknown_, [&](const auto& entry) { return entry.second < oldest; });
}

}  // namespace nQZMorwen100
