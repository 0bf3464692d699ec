#include "morwen/Observation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/tStorage.h"
#include "qzqtafu/tCapabilitiesAccessor.h"

namespace nQZMorwen100 {
namespace {

constexpr std::int32_t kTakesCable = 1;

using nDeviceQueries::tStanding;

tStanding getStanding(const tReader& reader, const ItemId& id) {
    return nDeviceQueries::getStanding(reader, fromItemId(id));
}

/// A product without the capability takes no cable. One that cannot say may, and is looked at again.
bool mayTakeCable(const tSSGUID& product) {
    tStatus2 status;
    std::int32_t capability = 0;
    nQZKVQ100::tCapabilitiesAccessor::getClassI32Attribute({}, product, nClassAttribute::kCableCapability,
                                                           capability, status);
    if (status.isFatal()) return status.code != nStatus::kAttributeNotSupported;
    return capability == kTakesCable;
}

/// Answers whether the boards could be listed. One whose product cannot be read is put off.
bool addBoardsThatTakeCables(const tReader& reader, std::set<ItemId>& ids, tStorageChanges& postponed) {
    tStatus2 listing;
    std::vector<tSSGUID> boards;
    reader.appendObjectsForStorageClass(nStorageClass::kDevice, boards, listing);

    for (const tSSGUID& board : boards) {
        const auto product =
            attempt([&](tStatus2& status) { return reader.getClassIDForObject(board, status); });
        if (!product) {
            postponed.modified.insert(toItemId(board));
        } else if (mayTakeCable(*product)) {
            ids.insert(toItemId(board));
        }
    }
    return listing.isNotFatal();
}

/// An accessory shows values of the object that it is attached to. `changed` is in ascending order.
void appendAccessories(const tReader& reader, std::vector<ItemId>& changed) {
    std::set<ItemId> accessories;
    for (const ItemId& id : changed) {
        for (const tSSGUID& child : reader.getChildren(fromItemId(id), tIgnoredStatus())) {
            if (reader.getStorageClassForObject(child, tIgnoredStatus()) == nStorageClass::kAccessory) {
                accessories.insert(toItemId(child));
            }
        }
    }
    std::erase_if(accessories, [&](const ItemId& id) { return std::ranges::binary_search(changed, id); });
    changed.insert(changed.end(), accessories.begin(), accessories.end());
}

/// Carriers that name the device that they are attached to, and show it by its identifier.
constexpr std::array kAttachedByName{nStorageClass::kMerxChassis, nStorageClass::kQubCarrier,
                                     nStorageClass::kBuiltInCarrier, nStorageClass::kAccessory};

/// Items that show what they read of other objects: a switch device counts its cards, a module of an embedded
/// chassis goes by the chassis's link name, and a carrier shows the device that it names. When such an object
/// comes, goes or changes, the item is built again, and the framework hears of it if its values moved.
std::vector<ItemId> findFollowers(const tReader& reader, const tObservation& outcome) {
    std::set<ItemId> followers;
    // One that cannot be read now is built again all the same, for the build reads it anew; an object that is
    // no item is built as none.
    const auto follow = [&](const tSSGUID& object) {
        const ItemId id = toItemId(object);
        if (getStanding(reader, id) != tStanding::kNotServed) followers.insert(id);
    };
    const auto followAll = [&](tStorageClass storageClass) {
        std::vector<tSSGUID> objects;
        reader.appendObjectsForStorageClass(storageClass, objects, tIgnoredStatus());
        for (const tSSGUID& object : objects) follow(object);
    };
    bool unread = false;
    const auto check = [&](const tStatus2& status) {
        if (status.isFatal() && status.code != nStatus::kObjectNotFound && status.code != nStatus::kNotFound)
            unread = true;
    };
    const auto classOf = [&](const tSSGUID& object) {
        tStatus2 status;
        const tStorageClass storageClass = reader.getStorageClassForObject(object, status);
        check(status);
        return storageClass;
    };
    bool deviceMoved = false;
    for (const std::vector<ItemId>* told : {&outcome.added, &outcome.changed}) {
        for (const ItemId& id : *told) {
            const tSSGUID object = fromItemId(id);
            deviceMoved = deviceMoved || classOf(object) == nStorageClass::kDevice;
            tStatus2 parentRead, childrenRead;
            const tSSGUID parent = reader.getParent(object, parentRead);
            check(parentRead);
            if (parentRead.isNotFatal() && classOf(parent) == nStorageClass::kRelvaneDevice) follow(parent);
            const std::vector<tSSGUID> children = reader.getChildren(object, childrenRead);
            check(childrenRead);
            for (const tSSGUID& child : children) {
                if (classOf(child) == nStorageClass::kVedoModule) follow(child);
            }
        }
    }
    // An object that has gone cannot say whose card it was, nor whether a carrier named it; one that could
    // not be read cannot say either, nor which modules are its.
    if (unread || !outcome.evicted.empty()) followAll(nStorageClass::kRelvaneDevice);
    if (unread) followAll(nStorageClass::kVedoModule);
    if (unread || deviceMoved || !outcome.evicted.empty()) {
        for (const tStorageClass storageClass : kAttachedByName) followAll(storageClass);
    }
    // What is announced is read anew anyway.
    for (const std::vector<ItemId>* told : {&outcome.added, &outcome.changed, &outcome.evicted}) {
        for (const ItemId& id : *told) followers.erase(id);
    }
    return {followers.begin(), followers.end()};
}

/// Answers whether an object went that was no item.
bool sortRemovals(const tStorageChanges& changes, const tKnownItems& known, tObservation& outcome) {
    bool strangerWent = false;
    for (const ItemId& id : changes.removed) {
        outcome.removed.push_back(id);
        outcome.evicted.push_back(id);
        strangerWent = strangerWent || !known.contains(id);
    }
    return strangerWent;
}

/// Looks at the removed objects too, for they may be back. Takes those that it settles out of `modified`, and
/// answers those of them that were also modified: a listing may have shown them before that.
std::vector<ItemId> sortAdditions(const tReader& reader, const tStorageChanges& changes,
                                  std::set<ItemId>& modified, tObservation& outcome) {
    std::vector<ItemId> candidates, alsoModified;
    std::ranges::set_union(changes.added, changes.removed, std::back_inserter(candidates));
    for (const ItemId& id : candidates) {
        const tStanding standing = getStanding(reader, id);
        if (standing == tStanding::kServed) {
            outcome.added.push_back(id);
            if (modified.contains(id)) alsoModified.push_back(id);
        }
        if (standing == tStanding::kUnreadable) outcome.postponed.added.insert(id);
        if (standing != tStanding::kNotServed || changes.removed.contains(id)) modified.erase(id);
    }
    return alsoModified;
}

/// A comparison stands for events that were lost, among them additions: what is served and not held is
/// announced as added, even to a framework that has never listed.
void sortModifications(const tReader& reader, const std::set<ItemId>& modified, const tKnownItems& known,
                       bool comparing, tObservation& outcome) {
    for (const ItemId& id : modified) {
        const tStanding standing = getStanding(reader, id);
        if (standing == tStanding::kNotServed) {
            // The object may never have been an item, such as a device that the instrument layer simulates.
            outcome.removed.push_back(id);
            outcome.evicted.push_back(id);
            continue;
        }
        // A failed read is no reason to take a live item away, nor to announce a new one. The object is
        // looked at again, and reported once then.
        if (standing == tStanding::kUnreadable) {
            outcome.postponed.modified.insert(id);
        } else if (comparing ? known.contains(id) : !known.wasLeftOut(id)) {
            outcome.changed.push_back(id);
        } else if (standing == tStanding::kServed) {
            outcome.added.push_back(id);
        }
    }
}

}  // namespace

tObservation observe(const tReader& reader, const tStorageChanges& changes, const tKnownItems& known) {
    tObservation outcome;
    std::set<ItemId> modified = changes.modified;
    if (changes.compare) {
        // Every object that is or was an item is looked at, and the difference is reported.
        for (ItemId& id : tStorage::servedObjects(reader)) modified.insert(std::move(id));
        for (ItemId& id : known.all()) modified.insert(std::move(id));
    }
    // The event of a removal does not give the object's class, so a stranger may have been a cable.
    const bool strangerWent = sortRemovals(changes, known, outcome);
    if (changes.rescan || strangerWent) {
        outcome.postponed.rescan = !addBoardsThatTakeCables(reader, modified, outcome.postponed);
    }
    // What the cache built unannounced is news only while the framework has not heard of it.
    for (const ItemId& id : changes.built) {
        if (!known.contains(id)) modified.insert(id);
    }
    const std::vector<ItemId> alsoModified = sortAdditions(reader, changes, modified, outcome);
    sortModifications(reader, modified, known, changes.compare, outcome);
    appendAccessories(reader, outcome.changed);
    outcome.followers = findFollowers(reader, outcome);
    // What a missed event said cannot be told: an object may have gone and come back as another.
    if (changes.compare) {
        outcome.followers.insert(outcome.followers.end(), outcome.changed.begin(), outcome.changed.end());
    }
    // Such an item is news only as one of the two, whichever holds once it is held against what is known.
    outcome.changed.insert(outcome.changed.end(), alsoModified.begin(), alsoModified.end());
    // The framework reads what it hears of anew, and so sees every change that the storage holds by now.
    for (const std::vector<ItemId>* told : {&outcome.added, &outcome.changed}) {
        for (const ItemId& id : *told) outcome.postponed.modified.erase(id);
    }
    return outcome;
}

}  // namespace nQZMorwen100
