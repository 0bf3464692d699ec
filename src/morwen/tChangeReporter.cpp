#include "morwen/tChangeReporter.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "morwen/Observation.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/tLocalStorageSession.h"

namespace nQZMorwen100 {
namespace {

/// An object that stays unreadable is looked at no more often than this.
constexpr std::uint64_t kUnreadableLookInterval = 1000;

}  // namespace

/// Holds the framework's notification ready, so that sending it needs no memory.
class tOwnChanges::tPrepared final : public expkit::PreparedNotification {
public:
    tPrepared(tChangeReporter& reporter, std::vector<ItemId>&& names,
              std::unique_ptr<expkit::PreparedNotification> notification) noexcept
        : reporter_(reporter), names_(std::move(names)), notification_(std::move(notification)) {}

    void send() noexcept override { reporter_.tellOwn(names_, *notification_); }

private:
    tChangeReporter& reporter_;
    std::vector<ItemId> names_;
    std::unique_ptr<expkit::PreparedNotification> notification_;
};

void tOwnChanges::notifyItem(expkit::NotificationKind kind, const ItemId& name) noexcept {
    try {
        notifyItems(kind, {name});
    } catch (const std::bad_alloc&) {
        if (reporter_) reporter_->catchUp(true);
    }
}

bool tOwnChanges::tryNotifyItems(expkit::NotificationKind kind, const std::vector<ItemId>& names) noexcept {
    if (kind != expkit::NotificationKind::kChanged || !reporter_) return others_.tryNotifyItems(kind, names);
    if (names.empty() || !isConnected()) return true;
    tStorageChanges news;
    try {
        news.own.insert(names.begin(), names.end());
    } catch (const std::bad_alloc&) {
        // A comparison tells the framework of every item that it holds.
        reporter_->catchUp(true);
        return false;
    }
    reporter_->post(std::move(news));
    return true;
}

std::unique_ptr<expkit::PreparedNotification> tOwnChanges::prepare(expkit::NotificationKind kind,
                                                                   std::vector<ItemId> names) {
    if (kind != expkit::NotificationKind::kChanged || !reporter_)
        return others_.prepare(kind, std::move(names));
    std::unique_ptr<expkit::PreparedNotification> notification = others_.prepare(kind, names);
    return std::make_unique<tPrepared>(*reporter_, std::move(names), std::move(notification));
}

void tChangeReporter::tellOwn(const std::vector<ItemId>& names,
                              expkit::PreparedNotification& notification) noexcept {
    // Between two observations, so that it cannot follow the removal that one of them tells.
    const std::scoped_lock lock(observing_);
    if (std::ranges::any_of(names, [&](const ItemId& id) { return known_.contains(id); }))
        notification.send();
}

void tChangeReporter::post(tStorageChanges&& batch) noexcept {
    keep(std::move(batch));
    enqueue();
}

void tChangeReporter::catchUp(bool missedNews) noexcept {
    if (missedNews) keepComparison();
    // An observation notes what it leaves owed before it counts as ended, so it is asked about first.
    const bool observing = observingNow_;
    const bool due = takeDue();
    if (owed_.exchange(false) || observing || due) enqueue();
}

void tChangeReporter::start() noexcept {
    // An observation that read the mark before it was set has kept what it held as owed, or is still under
    // way: either way the catching up sets a task going for it.
    started_ = true;
    catchUp();
}

bool tChangeReporter::announceServed() noexcept {
    try {
        const std::scoped_lock lock(observing_);
        cache_.update();
        tObservation served;
        cache_.getItemIds(served.added);
        const bool heard = announce(served);
        known_.countAsListed();
        return heard;
    } catch (...) {
        return false;
    }
}

void tChangeReporter::enqueue() noexcept {
    // A task that has not begun yet takes everything that is pending when it does, so one is enough. The
    // queue then stays short while the storage changes faster than it can be looked at, and a stop waits
    // for no more than the look under way and one after it.
    if (queued_.exchange(true)) return;
    expkit::TaskHandle task = expkit::makeTask(tObservationTask{this});
    if (task.empty() || !queue_.enqueue(std::move(task))) {
        queued_ = false;
        owed_ = true;
    }
}

void tChangeReporter::reportPending() {
    const std::scoped_lock lock(observing_);
    // Begun: what is kept from now on sets another task going.
    queued_ = false;
    observingNow_ = true;
    // A request made while the last observation was under way set this task going, and what that
    // observation put off is due to it.
    takeDue();
    bool again = false;
    tStorageChanges changes = takePending(again);
    try {
        if (!changes.empty() && !report(changes, again)) giveBack(std::move(changes), again);
    } catch (...) {
        giveBack(std::move(changes), again);
        observingNow_ = false;
        throw;
    }
    observingNow_ = false;
}

void tChangeReporter::giveBack(tStorageChanges&& changes, bool again) noexcept {
    keep(std::move(changes));
    if (again) {
        const std::scoped_lock pendingLock(pendingLock_);
        pendingAgain_ = true;
    }
    owed_ = true;
}

bool tChangeReporter::report(const tStorageChanges& changes, bool again) {
    const bool started = started_;
    tObservation outcome;
    // What the items saw of themselves needs no look at the storage.
    if (changes.needsLook()) {
        // Let go only once what could not be read has been put off, so that a look that has ended leaves
        // nothing that the next request could miss.
        const tLocalStorageSession session;
        outcome = observe(openReader(session.get()), changes, known_);
        if (started && !outcome.postponed.empty()) putOff(std::move(outcome.postponed), again);
    }
    if (!started) return false;

    cache_.itemsRemoved(outcome.evicted);
    // An added item that a request has built already, from an earlier state, is built anew and held against
    // the old one, which stays as it was shown: the framework may hold it already, and then hears of no
    // addition, only of a change that the comparison finds.
    cache_.itemsAdded(outcome.added);
    cache_.itemsChanged(outcome.changed);
    // An item built again is announced, by the cache, only if it shows other values.
    cache_.itemsAdded(outcome.followers);
    // A comparison takes an item that the framework holds for changed, and one that it was given before it
    // was built may never have reached the cache.
    if (changes.compare) cache_.itemsAdded(known_.expected());
    // The item has its own values already; the framework hears of it with the rest, unless it is removed.
    if (outcome.changed.empty()) {
        outcome.changed.assign(changes.own.begin(), changes.own.end());
    } else {
        std::ranges::copy_if(changes.own, std::back_inserter(outcome.changed),
                             [&](const ItemId& id) { return std::ranges::count(outcome.changed, id) == 0; });
    }

    if (!announce(outcome)) keepComparison();
    return true;
}

bool tChangeReporter::announce(const tObservation& outcome) {
    using enum expkit::NotificationKind;
    const auto tell = [this](expkit::NotificationKind kind, const std::vector<ItemId>& ids) {
        return ids.empty() || handler_.tryNotifyItems(kind, ids);
    };
    tAnnouncement told{outcome.removed, outcome.added, outcome.changed, {}};
    // An object that came back is served, and a listing may show it.
    std::ranges::copy_if(outcome.evicted, std::back_inserter(told.vanished),
                         [&](const ItemId& id) { return !std::ranges::count(outcome.added, id); });
    // Held against what the framework knows only now, since a listing may have handed it items meanwhile.
    const bool whole = known_.decide(told);
    if (!tell(kRemoved, told.removed)) {
        known_.heardAdded(told.added, false);
        return false;
    }
    known_.heardRemoved(told.removed);
    const bool added = tell(kAdded, told.added);
    known_.heardAdded(told.added, added);
    return added && tell(kChanged, told.changed) && whole;
}

void tChangeReporter::keep(tStorageChanges&& changes) noexcept {
    const std::scoped_lock lock(pendingLock_);
    pending_.absorb(std::move(changes));
}

void tChangeReporter::keepComparison() noexcept {
    tStorageChanges missed;
    missed.compare = true;
    keep(std::move(missed));
    owed_ = true;
}

void tChangeReporter::putOff(tStorageChanges&& unread, bool again) noexcept {
    const std::uint64_t now = GetTickCount64();
    const std::scoped_lock lock(pendingLock_);
    putOff_.absorb(std::move(unread));
    putOffUntil_ = again ? now + kUnreadableLookInterval : now;
    hasPutOff_ = true;
}

bool tChangeReporter::takeDue() noexcept {
    if (!hasPutOff_) return false;
    const std::uint64_t now = GetTickCount64();
    const std::scoped_lock lock(pendingLock_);
    if (putOff_.empty() || now < putOffUntil_) return false;
    pending_.absorb(std::move(putOff_));
    putOff_ = {};
    pendingAgain_ = true;
    hasPutOff_ = false;
    return true;
}

tStorageChanges tChangeReporter::takePending(bool& again) noexcept {
    const std::scoped_lock lock(pendingLock_);
    again = std::exchange(pendingAgain_, false);
    return std::exchange(pending_, {});
}

}  // namespace nQZMorwen100
