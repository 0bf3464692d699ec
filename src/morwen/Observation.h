// Works out what the storage's events mean for the items, by holding them against the storage as it is now.
#pragma once

#include <vector>

#include "morwen/driver/Types.h"
#include "morwen/tKnownItems.h"
#include "morwen/tStorageChanges.h"

namespace nQZMorwen100 {

struct tObservation {
    /// What the framework is told. An object that went and came back is in the first two.
    std::vector<ItemId> removed, added, changed;

    /// What the cache has to drop: `removed`, and every other object that went.
    std::vector<ItemId> evicted;

    /// What could not be read this time.
    tStorageChanges postponed;
};

/// Also brings `known` up to date, so the outcome has to be reported. If it throws, nothing has changed.
[[nodiscard]] tObservation observe(const tReader& reader, const tStorageChanges& changes, tKnownItems& known);

}  // namespace nQZMorwen100
