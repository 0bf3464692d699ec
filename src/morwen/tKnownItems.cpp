#include "morwen/tKnownItems.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <utility>

#include "morwen/tChangeReporter.h"
#include "qzvosk/tSharedMutex.h"

namespace nQZMorwen100 {

using expkit::ItemId;

struct tKnownItems::tHolding final : expkit::Holdings {
    static std::shared_ptr<expkit::Holdings> make() { return std::make_shared<tHolding>(); }

    // Counted without the lock, so that a request by name takes it only once. A listing or look-up counts
    // itself begun and then under way; what is recorded under the lock while one is under way keeps the
    // count begun by then, which is no less than that listing's own.
    std::atomic<std::uint64_t> listingsBegun = 0;
    std::atomic<std::uint32_t> underWay = 0;  ///< Listings and look-ups under way.
    /// There are records of objects that went or changed, to be forgotten once nothing is under way.
    std::atomic<bool> recorded = false;

    /// Guards all below, and the experts' unheld items. A leaf. What only reads takes it shared, so that
    /// requests by name on many threads need not wait for each other.
    mutable nQZVOSK000::tSharedMutex lock;
    std::set<ItemId> ids;
    std::set<ItemId> adding;  ///< Decided as added, and not yet heard.
    /// Held until an answer said that they do not exist: the framework has dropped them, and hears of them
    /// as added once they are built.
    std::set<ItemId> dropped;
    /// Given before they were built: the framework hears that they changed once they are.
    std::set<ItemId> expected;
    struct tWent {
        std::uint64_t when = 0;
        /// An observation has seen the object again since: it is served, though a listing still leaves out
        /// what it showed of the object before it went.
        bool back = false;
    };
    /// When each object went, counted in listings begun, while a listing or look-up is under way that may
    /// still show it.
    std::map<ItemId, tWent> vanished;
    /// Likewise, when each item changed that the framework did not hold: a listing that began earlier may
    /// hand it over as it was, and has to have it announced as changed.
    std::map<ItemId, std::uint64_t> changedUnknown;
    bool listed = false;  ///< A listing has been handed over.
    /// Built before then. The first listing to be handed over may have looked the items up before some of
    /// them were built, and has those announced.
    std::set<ItemId> builtUnlisted;
};

tKnownItems::tKnownItems(expkit::ItemFactory& factory, expkit::NotificationHandler& frameworkHandler)
    : factory_(factory),
      held_(std::static_pointer_cast<tHolding>(frameworkHandler.holdings(&tHolding::make))) {}

tKnownItems::~tKnownItems() = default;

expkit::BuiltItems tKnownItems::createItems(const std::vector<ItemId>& ids) {
    expkit::BuiltItems items = factory_.createItems(ids);
    tStorageChanges unheard;
    for (const expkit::SharedPtr<expkit::Item>& item : items.items) unheard.built.insert(item->getName());
    // Made ready first, for nothing may fail under the lock.
    std::set<ItemId> unheld = unheard.built;

    std::unique_lock lock(held_->lock);
    while (!unheld.empty()) {
        auto node = unheld.extract(unheld.begin());
        if (auto given = held_->expected.extract(node.value()); !given.empty()) {
            unheard.own.insert(std::move(given));
        } else if (!isKnown(node.value())) {
            unheld_.insert(std::move(node));
        }
    }
    // Before the first listing has been handed over, that listing brings them in, unless it had looked the
    // items up before they were built. One that the framework has dropped is announced in any case.
    if (!held_->listed) {
        for (auto at = unheard.built.begin(); at != unheard.built.end();) {
            const auto next = std::next(at);
            if (!held_->dropped.contains(*at)) held_->builtUnlisted.insert(unheard.built.extract(at));
            at = next;
        }
    }
    std::erase_if(unheard.built, [&](const ItemId& id) { return isKnown(id); });
    lock.unlock();
    if (!unheard.empty() && reporter_) reporter_->post(std::move(unheard));
    return items;
}

std::uint64_t tKnownItems::begin() noexcept {
    // Begun before under way, so that whatever sees it under way records no less than its count.
    const std::uint64_t began = ++held_->listingsBegun;
    ++held_->underWay;
    return began;
}

void tKnownItems::end(std::uint64_t /*began*/) noexcept {
    if (--held_->underWay != 0 || !held_->recorded) return;
    const std::scoped_lock lock(held_->lock);
    prune();
}

bool tKnownItems::hold(const ItemId& id, std::uint64_t began) {
    // What is held is neither unheld nor dropped.
    if (held_->ids.insert(id).second) {
        unheld_.erase(id);
        held_->dropped.erase(id);
    }
    return movedSince(id, began);
}

bool tKnownItems::movedSince(const ItemId& id, std::uint64_t began) const noexcept {
    const auto since = [&](const auto& records, auto when) {
        if (records.empty()) return false;
        const auto found = records.find(id);
        return found != records.end() && std::invoke(when, found->second) >= began;
    };
    return since(held_->vanished, &tHolding::tWent::when) || since(held_->changedUnknown, std::identity{});
}

bool tKnownItems::movedSince(std::uint64_t began) const noexcept {
    const auto since = [&](const auto& records, auto when) {
        return std::ranges::any_of(
            records, [&](const auto& entry) { return std::invoke(when, entry.second) >= began; });
    };
    return since(held_->vanished, &tHolding::tWent::when) || since(held_->changedUnknown, std::identity{});
}

bool tKnownItems::goneSince(const ItemId& id, std::uint64_t began) const noexcept {
    if (held_->vanished.empty()) return false;
    const auto went = held_->vanished.find(id);
    return went != held_->vanished.end() && went->second.when >= began && !went->second.back;
}

void tKnownItems::lookAgain(std::span<const ItemId> ids, std::set<ItemId>&& built) noexcept {
    if (!reporter_) return;
    tStorageChanges news;
    news.built = std::move(built);
    try {
        news.modified.insert(ids.begin(), ids.end());
    } catch (const std::bad_alloc&) {
        news.compare = true;
    }
    if (!news.empty()) reporter_->post(std::move(news));
}

std::uint64_t tKnownItems::lookingUp() noexcept {
    return begin();
}

bool tKnownItems::found(const ItemId& name, std::uint64_t since) noexcept {
    // Most requests name what the framework holds already. Anything may move once the shared lock is let go,
    // so what is not held as it is, is handed over under the exclusive lock as if the check had never been.
    return holdsAsItIs(name, since) || handOver(name, since, tGiven::kFound);
}

bool tKnownItems::answered(const ItemId& name, std::uint64_t since) noexcept {
    // Held since it was found, unless an observation has recorded what went or changed since then.
    const bool given = !held_->recorded || found(name, since);
    end(since);
    return given;
}

bool tKnownItems::holdsAsItIs(const ItemId& id, std::uint64_t began) const noexcept {
    const std::shared_lock lock(held_->lock);
    return held_->ids.contains(id) && !held_->expected.contains(id) && !movedSince(id, began);
}

bool tKnownItems::handOver(const ItemId& id, std::uint64_t began, tGiven given) noexcept {
    bool moved = false;
    try {
        const std::scoped_lock lock(held_->lock);
        // The framework may be hearing of its removal now, or have heard it: given the item after that, it
        // would hold a gone item and hear of it no more. Told that it does not exist, it holds nothing.
        if (given == tGiven::kFound && goneSince(id, began)) {
            held_->ids.erase(id);
            return false;
        }
        moved = hold(id, began);
        if (given != tGiven::kDescribed) held_->expected.erase(id);
    } catch (const std::bad_alloc&) {
        compareLater();
        return true;
    }
    if (moved) lookAgain({&id, 1});
    return true;
}

void tKnownItems::compareLater() noexcept {
    if (reporter_) reporter_->catchUp(true);
}

void tKnownItems::missing(const ItemId& name, std::uint64_t since) noexcept {
    {
        // Unless it is being given to the framework before it could be built.
        const std::scoped_lock lock(held_->lock);
        if (!held_->expected.contains(name)) {
            if (auto node = held_->ids.extract(name); !node.empty()) held_->dropped.insert(std::move(node));
        }
    }
    end(since);
}

void tKnownItems::abandoned(std::uint64_t since) noexcept {
    end(since);
}

tKnownItems::tListing::tListing(tKnownItems& known) noexcept : known_(known), began_(known.begin()) {}

tKnownItems::tListing::~tListing() {
    known_.end(began_);
}

bool tKnownItems::tListing::needsNames() const noexcept {
    const std::shared_lock lock(known_.held_->lock);
    return !known_.unheld_.empty() || known_.movedSince(began_);
}

void tKnownItems::tListing::leaveOutGone(std::vector<ItemId>& ids) const noexcept {
    const std::shared_lock lock(known_.held_->lock);
    const auto& vanished = known_.held_->vanished;
    if (vanished.empty()) return;
    for (ItemId& id : ids) {
        const auto went = vanished.find(id);
        if (went != vanished.end() && went->second.when >= began_) id.clear();
    }
}

bool tKnownItems::tListing::deliverWhole() noexcept {
    std::set<ItemId> unheard;
    {
        const std::scoped_lock lock(known_.held_->lock);
        if (!known_.unheld_.empty() || known_.movedSince(began_)) return false;
        unheard = known_.markListed();
    }
    known_.lookAgain({}, std::move(unheard));
    return true;
}

void tKnownItems::tListing::deliver(std::span<const ItemId> ids) noexcept {
    std::vector<ItemId> outdated;
    std::set<ItemId> unheard;
    bool whole = true;
    {
        const std::scoped_lock lock(known_.held_->lock);
        // Held already, unless the framework has not been given some item, or something moved meanwhile.
        if (!known_.unheld_.empty() || known_.movedSince(began_)) {
            try {
                for (const ItemId& id : ids) {
                    if (!id.empty() && known_.hold(id, began_)) outdated.push_back(id);
                }
            } catch (const std::bad_alloc&) {
                whole = false;
            }
        }
        unheard = known_.markListed();
    }
    // The framework has it now, perhaps as it was before the change, and hears of the change in its turn.
    known_.lookAgain(outdated, std::move(unheard));
    if (!whole) known_.compareLater();
}

void tKnownItems::tListing::handOver(const ItemId& id, bool built) noexcept {
    (void)known_.handOver(id, began_, built ? tGiven::kBuilt : tGiven::kDescribed);
}

bool tKnownItems::tListing::expect(const ItemId& id) noexcept {
    try {
        // Both or neither, so that a comparison finds what is held and not built.
        std::set<ItemId> expected{id};
        const std::scoped_lock lock(known_.held_->lock);
        const bool known = known_.isKnown(id);
        known_.hold(id, began_);
        known_.held_->expected.merge(expected);
        return !known;
    } catch (const std::bad_alloc&) {
        known_.compareLater();
        return false;
    }
}

void tKnownItems::tListing::withdraw(const ItemId& id) noexcept {
    {
        const std::scoped_lock lock(known_.held_->lock);
        known_.held_->expected.erase(id);
        known_.held_->ids.erase(id);
    }
    // A comparison announces what is served and not held as added, and has the cache take it.
    known_.compareLater();
}

std::vector<ItemId> tKnownItems::expected() const {
    const std::shared_lock lock(held_->lock);
    return {held_->expected.begin(), held_->expected.end()};
}

void tKnownItems::tListing::refused(std::span<const ItemId> ids) noexcept {
    try {
        std::vector<ItemId> unheld;
        {
            const std::shared_lock lock(known_.held_->lock);
            for (const ItemId& id : ids) {
                if (!known_.held_->ids.contains(id)) unheld.push_back(id);
            }
        }
        // Looked at as built: what the framework does not hold is announced as added.
        known_.lookAgain({}, {unheld.begin(), unheld.end()});
    } catch (const std::bad_alloc&) {
        known_.compareLater();
    }
}

void tKnownItems::tListing::lose() noexcept {
    std::set<ItemId> unheard;
    {
        const std::scoped_lock lock(known_.held_->lock);
        unheard = known_.markListed();
    }
    known_.lookAgain({}, std::move(unheard));
    known_.compareLater();
}

bool tKnownItems::decide(tAnnouncement& told) noexcept {
    // Everything that the lock may keep is made ready first. Without it, the additions are left to a
    // comparison, and a listing under way may show a vanished object once more; the removal is not held up
    // for that.
    std::map<ItemId, tHolding::tWent> vanished;
    std::map<ItemId, std::uint64_t> changed;
    std::set<ItemId> claimed;
    bool whole = true;
    try {
        for (const ItemId& id : told.vanished) vanished.emplace(id, tHolding::tWent{});
        for (const ItemId& id : told.changed) changed.emplace(id, 0);
        claimed.insert(told.added.begin(), told.added.end());
    } catch (...) {
        claimed.clear();
        told.added.clear();
        whole = false;
    }
    std::ranges::sort(told.removed);

    tHolding& held = *held_;
    const std::scoped_lock lock(held.lock);
    if (held.underWay != 0) {
        held.recorded = true;
        for (auto& [id, went] : vanished) {
            went.when = held.listingsBegun;
            if (const auto recorded = held.vanished.find(id); recorded != held.vanished.end())
                recorded->second = went;
        }
        held.vanished.merge(vanished);
    }
    if (!held.vanished.empty()) {
        for (const ItemId& id : told.added) {
            if (const auto went = held.vanished.find(id); went != held.vanished.end())
                went->second.back = true;
        }
    }
    // The first listing has nothing to bring in of an object that has gone, nor is it to be announced.
    for (const ItemId& id : told.vanished) {
        held.builtUnlisted.erase(id);
        held.dropped.erase(id);
        held.expected.erase(id);
        unheld_.erase(id);
    }
    std::erase_if(told.removed, [&](const ItemId& id) { return !held.ids.contains(id); });
    // Held once this announcement's removals have been heard.
    const auto staysKnown = [&](const ItemId& id) {
        return (held.ids.contains(id) && !std::ranges::binary_search(told.removed, id)) ||
               held.adding.contains(id);
    };
    // What the framework does not hold has not changed for it, unless a listing under way hands it over.
    // Should a listing have left it out, the cache builds it again, and it is announced then.
    if (held.underWay != 0) {
        held.recorded = true;
        // One that is added now is read anew by the framework anyway.
        std::erase_if(changed, [&](const auto& entry) {
            return staysKnown(entry.first) || std::ranges::count(told.added, entry.first) != 0;
        });
        for (auto& [id, when] : changed) {
            when = held.listingsBegun;
            if (const auto recorded = held.changedUnknown.find(id); recorded != held.changedUnknown.end())
                recorded->second = when;
        }
        held.changedUnknown.merge(changed);
    }
    std::erase_if(told.changed, std::not_fn(staysKnown));
    std::ranges::sort(told.added);
    const auto [first, last] = std::ranges::unique(told.added);
    told.added.erase(first, last);
    std::erase_if(told.added, staysKnown);
    std::erase_if(claimed, [&](const ItemId& id) { return !std::ranges::binary_search(told.added, id); });
    held.adding.merge(claimed);
    return whole;
}

void tKnownItems::replaced(const ItemId& id) noexcept {
    if (!reporter_) return;
    {
        // One whose addition is being told is told of its change after that: the framework may read it
        // while it hears of it.
        const std::shared_lock lock(held_->lock);
        if (!isKnown(id)) return;
    }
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
    const std::scoped_lock lock(held_->lock);
    for (const ItemId& id : removed) held_->ids.erase(id);
}

void tKnownItems::heardAdded(std::span<const ItemId> added, bool heard) noexcept {
    const std::scoped_lock lock(held_->lock);
    // One that a listing has handed over meanwhile is held already, whether or not it was heard.
    for (const ItemId& id : added) {
        auto node = held_->adding.extract(id);
        if (!heard) continue;
        held_->changedUnknown.erase(id);
        held_->dropped.erase(id);
        unheld_.erase(id);
        if (!node.empty()) held_->ids.insert(std::move(node));
    }
}

bool tKnownItems::contains(const ItemId& id) const noexcept {
    const std::shared_lock lock(held_->lock);
    return held_->ids.contains(id);
}

std::vector<ItemId> tKnownItems::all() const {
    const std::shared_lock lock(held_->lock);
    return {held_->ids.begin(), held_->ids.end()};
}

bool tKnownItems::takeMissed() noexcept {
    return held_->takeMissed();
}

bool tKnownItems::wasLeftOut(const ItemId& id) const noexcept {
    const std::shared_lock lock(held_->lock);
    return (held_->listed || held_->dropped.contains(id)) && !held_->ids.contains(id);
}

std::set<ItemId> tKnownItems::markListed() noexcept {
    if (std::exchange(held_->listed, true)) return {};
    std::set<ItemId> unheard = std::exchange(held_->builtUnlisted, {});
    std::erase_if(unheard, [&](const ItemId& id) { return isKnown(id); });
    return unheard;
}

void tKnownItems::countAsListed() noexcept {
    std::set<ItemId> unheard;
    {
        const std::scoped_lock lock(held_->lock);
        unheard = markListed();
    }
    lookAgain({}, std::move(unheard));
}

bool tKnownItems::isKnown(const ItemId& id) const noexcept {
    return held_->ids.contains(id) || held_->adding.contains(id);
}

void tKnownItems::prune() noexcept {
    tHolding& held = *held_;
    if (held.underWay != 0) return;
    held.vanished.clear();
    held.changedUnknown.clear();
    held.recorded = false;
}

}  // namespace nQZMorwen100
