/*
 * Renames an object in the storage through the caller's writer, without saving. Dependents are
 * checked first, then another holder of the name may be moved out of the way, and only then does
 * the object take the name.
 */
#include "morwen/attributes/ObjectNaming.h"

#include "expkit/com/HResultException.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"

namespace nQZMorwen100 {

namespace {

// Throws before anything has been written, so the writer is still unchanged when a rename is
// refused here.
void refuseDependents(const tReader& reader, const tSSGUID& object) {
    const auto dependents = checked([&](tStatus2& status) {
        return nDeviceQueries::getDependents(reader, object, nStorageClass::kDependent, status);
    });
    if (!dependents.empty()) throw expkit::NameHasDependenciesException();
}

/// The storage derives a free name by counting up the number after the last underscore.
std::wstring withCounter(const std::wstring& name) {
    // "Pump_3" already ends in a counter and stays as it is, while "Pump3" becomes "Pump3_1". A
    // name made up of digits only has no last non-digit, and gets the suffix too.
    const std::size_t last = name.find_last_not_of(L"0123456789");
    return last != std::wstring::npos && name[last] == L'_' ? name : name + L"_1";
}

tSSGUID freeName(tWriter& writer, const tSSGUID& object, const std::wstring& name, std::uint32_t follow,
                 tStatus2& status) {
    tSSGUID holder;
    const bool inUse =
        writer.isNameInUse(writer.getStorageClassForObject(object, status), name, holder, status);
    // An object that already has the name is not its own rival, so nothing is displaced.
    if (!inUse || holder == object) return kNullGuid;

    const tStorageClass holderClass = writer.getStorageClassForObject(holder, status);
    writer.setName(holder, writer.getUniqueName(holderClass, withCounter(name), status), follow, status);
    return holder;
}

}  // namespace

tSSGUID renameObject(tWriter& writer, const tSSGUID& object, const std::wstring& name, std::uint32_t flags) {
    const std::uint32_t dependents = flags & nRenameFlag::kDependents;
    if (dependents == 0) refuseDependents(writer, object);
    // Bit 2 or 4 alone lets the rename pass the check above but gives follow 0. Only both bits, 6,
    // give 1.
    const std::uint32_t follow = dependents == nRenameFlag::kDependents ? 1 : 0;

    return checked([&](tStatus2& status) {
        const bool takeOver = (flags & nRenameFlag::kTakeOver) != 0;
        // The holder has to be renamed first, since the name is still taken until then.
        const tSSGUID displaced = takeOver ? freeName(writer, object, name, follow, status) : kNullGuid;
        writer.setName(object, name, follow, status);
        return displaced;
    });
}

}  // namespace nQZMorwen100
