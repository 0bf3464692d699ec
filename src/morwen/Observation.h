// Works out what the storage's events mean for the items, by holding them against the storage as it is now.
#pragma once

#include <vector>

#include "morwen/driver/Types.h"
#include "morwen/tKnownItems.h"
#include "morwen/tStorageChanges.h"

namespace nQZMorwen100 {

struct tObservation {
    /// What the framework may be told, once each is held against what it knows. An object that went and came
    /// back is in the first two.
    std::vector<ItemId> removed, added, changed;

    /// What the cache has to drop: `removed`, and every other object that went.
    std::vector<ItemId> evicted;

    /// Items that show values of objects among the others, and are to be built again.
    std::vector<ItemId> followers;

    /// What could not be read this time.
    tStorageChanges postponed;
};

/// Changes nothing. `known` is for the caller to bring up to date, as the framework hears of the outcome.
[[nodiscard]] tObservation observe(const tReader& reader, const tStorageChanges& changes,
                                   const tKnownItems& known);

}  // namespace nQZMorwen100
