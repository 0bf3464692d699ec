#include "morwen/tChangeReporter.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "morwen/Observation.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/tLocalStorageSession.h"

namespace nQZMorwen100 {
namespace {

tObservation observeLocalStorage(const tStorageChanges& changes, const tKnownItems& known) {
    const tLocalStorageSession session;
    return observe(openReader(session.get()), changes, known);
}

}  // namespace

void tChangeReporter::post(tStorageChanges&& batch) noexcept {
    keep(std::move(batch));
    enqueue();
}

void tChangeReporter::catchUp(bool missedNews) noexcept {
    if (missedNews) keepComparison();
    // An observation notes what it leaves owed before it counts as ended, so it is asked about first.
    const bool observing = observingNow_;
    if (owed_.exchange(false) || observing) enqueue();
}

void tChangeReporter::enqueue() noexcept {
    expkit::TaskHandle task = expkit::makeTask(tObservationTask{this});
    if (task.empty() || !queue_.enqueue(std::move(task))) owed_ = true;
}

void tChangeReporter::reportPending() {
    const std::scoped_lock lock(observing_);
    observingNow_ = true;
    tStorageChanges changes = takePending();
    try {
        if (!changes.empty()) report(changes);
    } catch (...) {
        keep(std::move(changes));
        owed_ = true;
        observingNow_ = false;
        throw;
    }
    observingNow_ = false;
}

void tChangeReporter::report(const tStorageChanges& changes) {
    tObservation outcome = observeLocalStorage(changes, known_);
    if (!outcome.postponed.empty()) {
        keep(std::move(outcome.postponed));
        owed_ = true;
    }

    cache_.itemsRemoved(outcome.evicted);
    cache_.itemsAdded(outcome.added);
    cache_.itemsChanged(outcome.changed);
    // A request may have built an added item already, from an earlier state than this one.
    cache_.itemsChanged(outcome.added);

    if (!announce(outcome)) keepComparison();
}

bool tChangeReporter::announce(const tObservation& outcome) {
    using enum expkit::NotificationKind;
    const auto tell = [this](expkit::NotificationKind kind, const std::vector<ItemId>& ids) {
        return ids.empty() || handler_.tryNotifyItems(kind, ids);
    };
    // Made ready first, so that once the framework has heard of them, they are known without fail.
    std::set<ItemId> added(outcome.added.begin(), outcome.added.end());

    if (!tell(kRemoved, outcome.removed)) return false;
    known_.forget(outcome.removed);
    if (!tell(kAdded, outcome.added)) return false;
    known_.learn(std::move(added));
    return tell(kChanged, outcome.changed);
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

tStorageChanges tChangeReporter::takePending() noexcept {
    const std::scoped_lock lock(pendingLock_);
    return std::exchange(pending_, {});
}

}  // namespace nQZMorwen100
