// The objects that the storage's events have named. It says what to look at, not what is true now: the
// storage may have moved on since.
#pragma once

#include <set>

#include "expkit/Types.h"

namespace nQZMorwen100 {

struct tStorageChanges {
    bool empty() const noexcept { return added.empty() && removed.empty() && modified.empty() && !rescan; }

    /// Takes over all that `other` holds, without allocating.
    void absorb(tStorageChanges&& other) noexcept {
        added.merge(other.added);
        removed.merge(other.removed);
        modified.merge(other.modified);
        rescan = rescan || other.rescan;
    }

    std::set<expkit::ItemId> added, removed, modified;

    /// A trigger-bus cable may have changed. It is no item itself, but shows in the boards that take one.
    bool rescan = false;
};

}  // namespace nQZMorwen100
