/*
 * Deletes an object from the storage through a writer, in steps that share one delete mode and one
 * status. toDeleteMode checks the raw mode, detachDevice deals with the device's dependents and
 * its cable entry, and finishDeletion deletes the object and then saves or only checks.
 * detachDevice reads the device's name and dependents, so it must run while the device still
 * exists.
 */
#include "morwen/attributes/Deletion.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "expkit/com/HResultException.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qz/cpx/NoCase.h"

namespace nQZMorwen100 {

namespace {

/// A dependent that belongs to a parent stands or falls with it.
std::set<tSSGUID> findDependentOwners(const tReader& reader, const tSSGUID& device, tStatus2& status) {
    // A set, because dependents may share a parent: two children of one parent yield that parent
    // once, and it is not deleted a second time.
    std::set<tSSGUID> owners;
    for (const tSSGUID& dependent :
         nDeviceQueries::getDependents(reader, device, nStorageClass::kDependent, status)) {
        const tSSGUID parent = reader.getParent(dependent, status);
        owners.insert(parent == kNullGuid ? dependent : parent);
    }
    return owners;
}

void deleteDependent(tWriter& writer, const tSSGUID& dependent) {
    // Only a fatal outcome leaves this function, as an exception; anything milder is not passed on
    // to the caller's status.
    tStatus2 status;
    writer.deleteObject(dependent, kWithChildren, status);
    if (status.isFatal()) throw expkit::FailException();
}

void leaveCable(tWriter& writer, const tSSGUID& device, const std::wstring& name, tStatus2& status) {
    const auto cables = nDeviceQueries::getDependents(writer, device, nStorageClass::kYarvoCable, status);
    if (cables.empty()) return;

    auto names = writer.getAttributeStringVtr(cables.front(), nStorageAttribute::kCableDevices, status);
    if (status.isFatal()) return;
    // The cable lists its devices by name, compared without regard to case, so "Dev1" is found as
    // "DEV1". A cable that does not list the device is treated as an error.
    const auto entry = std::ranges::find_if(
        names, [&](const std::wstring& each) { return qz::cpx::compareNoCase(each, name) == 0; });
    if (entry == names.end()) throw expkit::UnexpectedException();
    names.erase(entry);
    writer.setAttributeStringVtr(cables.front(), nStorageAttribute::kCableDevices, names, status);
}

void mergeIllegalStates(const tReader& reader, tStatus2& status) {
    for (const tStorageClass storageClass : reader.getSupportedStorageClasses(status)) {
        std::vector<tSSGUID> objects;
        reader.appendObjectsForStorageClass(storageClass, objects, status);
        for (const tSSGUID& object : objects) {
            // Says why this one object is illegal, whereas `status` collects failures of the query
            // itself. It is new for each object, so that no reason is carried over to the next.
            tStatus2 reason;
            if (reader.isInIllegalState(object, reason, status)) nStatus::mergeStatus2(reason, status);
        }
    }
}

}  // namespace

tDeleteMode toDeleteMode(std::int32_t mode, RaiseSite site) {
    const auto deleteMode = static_cast<tDeleteMode>(mode);
    // The range test includes both ends, so a mode added outside them is refused until the test is
    // widened.
    if (deleteMode < tDeleteMode::kCheckOnly || deleteMode > tDeleteMode::kIgnoreDependents) {
        throw expkit::InvalidModeException(site);
    }
    return deleteMode;
}

void detachDevice(tWriter& writer, const tSSGUID& device, tDeleteMode mode, tStatus2& status) {
    const std::wstring name = writer.getName(device, status);
    const std::set<tSSGUID> dependents = findDependentOwners(writer, device, status);
    if (status.isFatal()) return;

    // Any dependent stops the deletion in the remaining modes, kCheckOnly included, and that
    // happens before the cable is changed.
    if (mode == tDeleteMode::kDeleteDependents) {
        for (const tSSGUID& dependent : dependents) deleteDependent(writer, dependent);
    } else if (mode != tDeleteMode::kIgnoreDependents && !dependents.empty()) {
        throw expkit::NameHasDependenciesException();
    }
    leaveCable(writer, device, name, status);
}

void finishDeletion(tWriter& writer, const tSSGUID& object, tDeleteMode mode, tStatus2& status,
                    RaiseSite site) {
    // Kept apart from `status` so that the code tested below is this deletion's own and not one
    // left by an earlier step.
    tStatus2 deletion;
    writer.deleteObject(object, kWithChildren, deletion);
    if (deletion.code == nStatus::kPresentObjectNotDeletable) {
        throw expkit::ItemPresentNoDeleteException(site);
    }
    nStatus::mergeStatus2(deletion, status);

    // A check skips the save and reports instead what the deletion would leave in an illegal
    // state, across all supported classes.
    if (mode == tDeleteMode::kCheckOnly) {
        mergeIllegalStates(writer, status);
    } else {
        writer.save(status);
    }
}

}  // namespace nQZMorwen100
