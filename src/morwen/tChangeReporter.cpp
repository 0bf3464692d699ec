#include "morwen/tChangeReporter.h"

#include <mutex>
#include <utility>
#include <vector>

#include "morwen/Observation.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/tLocalStorageSession.h"

namespace nQZMorwen100 {
namespace {

tObservation observeLocalStorage(const tStorageChanges& changes, tKnownItems& known) {
    const tLocalStorageSession session;
    return observe(openReader(session.get()), changes, known);
}

}  // namespace

void tChangeReporter::post(tStorageChanges&& batch) noexcept {
    keep(std::move(batch));
    queue_.enqueue(expkit::makeTask(tObservationTask{this}));
}

void tChangeReporter::reportPending() {
    const std::scoped_lock lock(observing_);
    tStorageChanges changes = takePending();
    if (changes.empty()) return;
    try {
        report(changes);
    } catch (...) {
        keep(std::move(changes));
        throw;
    }
}

void tChangeReporter::report(const tStorageChanges& changes) {
    tObservation outcome = observeLocalStorage(changes, known_);
    keep(std::move(outcome.postponed));

    cache_.itemsRemoved(outcome.evicted);
    cache_.itemsAdded(outcome.added);
    cache_.itemsChanged(outcome.changed);
    // A request may have built an added item already, from an earlier state than this one.
    cache_.itemsChanged(outcome.added);

    using enum expkit::NotificationKind;
    const auto announce = [this](expkit::NotificationKind kind, const std::vector<ItemId>& ids) {
        if (!ids.empty()) handler_.notifyItems(kind, ids);
    };
    announce(kRemoved, outcome.removed);
    announce(kAdded, outcome.added);
    announce(kChanged, outcome.changed);
}

void tChangeReporter::keep(tStorageChanges&& changes) noexcept {
    const std::scoped_lock lock(pendingLock_);
    pending_.absorb(std::move(changes));
}

tStorageChanges tChangeReporter::takePending() noexcept {
    const std::scoped_lock lock(pendingLock_);
    return std::exchange(pending_, {});
}

}  // namespace nQZMorwen100
