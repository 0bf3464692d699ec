#include "morwen/link/ChassisLinkChildren.h"

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

namespace {

ItemId readParent(const tReader& reader, const tSSGUID& object) {
    return toItemId(reader.getParent(object, tIgnoredStatus()));
}

std::int32_t readSlot(const tReader& reader, const tSSGUID& object, tAttributeID attribute) {
    return static_cast<std::int32_t>(reader.getAttributeU32(object, attribute, tIgnoredStatus()));
}

std::uint32_t moduleKindOf(const tItemSubject& subject) {
    return nDeviceQueries::getClassU32Attribute(subject.productClass, nClassAttribute::kVedoModuleKind);
}

}  // namespace

void tPlace::read(const tItemSubject& subject, tAttributeID slotAttribute) {
    const tReader reader = openReader(subject.context.session);
    parent.set(readParent(reader, subject.object));
    slot.set(readSlot(reader, subject.object, slotAttribute));
}

tVEDOLinkChild::tVEDOLinkChild(const tItemSubject& subject) : moduleKind_(moduleKindOf(subject)) {
    place_.read(subject, nStorageAttribute::kVedoSlot);
}

tVAMOLinkChild::tVAMOLinkChild(const tItemSubject& subject)
    : subject_(subject), moduleKind_(moduleKindOf(subject)) {
    place_.slot.set(
        readSlot(openReader(subject.context.session), subject.object, nStorageAttribute::kVedoSlot));
}

void tVAMOLinkChild::refresh() {
    iStorageSession* const session = subject_.context.session;
    const tSSGUID chassis = openReader(session).getParent(subject_.object, tIgnoredStatus());
    // A client of our own needs no device lock.
    const auto client = nDeviceQueries::createDeviceClient(session, chassis, tIgnoredStatus());
    place_.parent.set(nDeviceQueries::getLinkName(session, client.get(), chassis));
}

tRelvaneLinkChild::tRelvaneLinkChild(const tItemSubject& subject) : subject_(subject) {
    const tReader reader = openReader(subject.context.session);
    place_.parent.set(readParent(reader, subject.object));
    place_.slot.set(static_cast<std::int32_t>(
        nQZKVQ100::nStorageSessionRelvane::getRelvaneDeviceSlot(reader, subject.object, tIgnoredStatus())));
}

void tRelvaneLinkChild::refresh() {
    const auto cards = openReader(subject_.context.session).getChildren(subject_.object, tIgnoredStatus());
    cards_.set(static_cast<std::int32_t>(cards.size()));
}

}  // namespace nQZMorwen100
