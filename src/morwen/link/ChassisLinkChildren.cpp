#include "morwen/link/ChassisLinkChildren.h"

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

namespace {

ItemId readParent(const tReader& reader, const tItemSubject& subject) {
    return toItemId(reader.getParent(subject.object, tNotedStatus(subject)));
}

std::int32_t readSlot(const tReader& reader, const tItemSubject& subject, tAttributeID attribute) {
    return static_cast<std::int32_t>(
        reader.getAttributeU32(subject.object, attribute, tNotedStatus(subject)));
}

std::uint32_t moduleKindOf(const tItemSubject& subject) {
    return nDeviceQueries::getClassU32Attribute(subject, nClassAttribute::kVedoModuleKind);
}

}  // namespace

void tPlace::read(const tItemSubject& subject, tAttributeID slotAttribute) {
    const tReader reader = openReader(subject.context.session);
    parent.set(readParent(reader, subject));
    slot.set(readSlot(reader, subject, slotAttribute));
}

tVEDOLinkChild::tVEDOLinkChild(const tItemSubject& subject) : moduleKind_(moduleKindOf(subject)) {
    place_.read(subject, nStorageAttribute::kVedoSlot);
}

tVAMOLinkChild::tVAMOLinkChild(const tItemSubject& subject)
    : subject_(subject), moduleKind_(moduleKindOf(subject)) {
    place_.slot.set(readSlot(openReader(subject.context.session), subject, nStorageAttribute::kVedoSlot));
}

void tVAMOLinkChild::refresh() {
    iStorageSession* const session = subject_.context.session;
    const tSSGUID chassis = openReader(session).getParent(subject_.object, tNotedStatus(subject_));
    // A client of our own needs no device lock.
    const auto client = nDeviceQueries::createDeviceClient(session, chassis, tNotedStatus(subject_));
    place_.parent.set(nDeviceQueries::getLinkName(session, client.get(), chassis, tNotedStatus(subject_)));
}

tRelvaneLinkChild::tRelvaneLinkChild(const tItemSubject& subject) : subject_(subject) {
    const tReader reader = openReader(subject.context.session);
    place_.parent.set(readParent(reader, subject));
    place_.slot.set(static_cast<std::int32_t>(nQZKVQ100::nStorageSessionRelvane::getRelvaneDeviceSlot(
        reader, subject.object, tNotedStatus(subject))));
}

void tRelvaneLinkChild::refresh() {
    const auto cards =
        openReader(subject_.context.session).getChildren(subject_.object, tNotedStatus(subject_));
    cards_.set(static_cast<std::int32_t>(cards.size()));
}

}  // namespace nQZMorwen100
