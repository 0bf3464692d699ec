// The objects that the storage's events have named. It says what to look at, not what is true now: the
// storage may have moved on since.
#pragma once

#include <set>

#include "expkit/Types.h"

namespace nQZMorwen100 {

struct tStorageChanges {
    bool empty() const noexcept { return own.empty() && !needsLook(); }

    /// Whether the storage has to be read to tell what it means.
    bool needsLook() const noexcept {
        return !added.empty() || !removed.empty() || !modified.empty() || !built.empty() || rescan || compare;
    }

    /// Takes over all that `other` holds, without allocating.
    void absorb(tStorageChanges&& other) noexcept {
        added.merge(other.added);
        removed.merge(other.removed);
        modified.merge(other.modified);
        built.merge(other.built);
        own.merge(other.own);
        rescan = rescan || other.rescan;
        compare = compare || other.compare;
    }

    std::set<expkit::ItemId> added, removed, modified;

    /// Items that the cache has built before the framework heard of them. They are news only while it has
    /// not.
    std::set<expkit::ItemId> built;

    /// Items that have seen a change of their own, such as a value read anew, which the storage may not show.
    std::set<expkit::ItemId> own;

    /// A trigger-bus cable may have changed. It is no item itself, but shows in the boards that take one.
    bool rescan = false;

    /// Something was missed: an event that could not be noted, or news that could not be told. Only a look at
    /// every object that is served, or that the framework has heard of, can make up for it.
    bool compare = false;
};

}  // namespace nQZMorwen100
