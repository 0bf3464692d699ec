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
    setReadAgain(subject, parent,
                 [&](tStatus2& status) { return toItemId(reader.getParent(subject.object, status)); });
    setReadAgain(subject, slot, [&](tStatus2& status) {
        return static_cast<std::int32_t>(reader.getAttributeU32(subject.object, slotAttribute, status));
    });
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
    tStatus2 parentRead;
    const tSSGUID chassis = openReader(session).getParent(subject_.object, parentRead);
    if (noteFailedRead(subject_, parentRead)) return;
    // A client of our own needs no device lock.
    tStatus2 clientMade;
    const auto client = nDeviceQueries::createDeviceClient(session, chassis, clientMade);
    // Without a client the name is made from what the storage holds, which is better than none, but not
    // better than the one that the client gave.
    if (noteFailedRead(subject_, clientMade) && !place_.parent.value().empty()) return;
    setReadAgain(subject_, place_.parent, [&](tStatus2& status) {
        return nDeviceQueries::getLinkName(session, client.get(), chassis, status);
    });
}

tRelvaneLinkChild::tRelvaneLinkChild(const tItemSubject& subject) : subject_(subject) {
    const tReader reader = openReader(subject.context.session);
    place_.parent.set(readParent(reader, subject));
    place_.slot.set(static_cast<std::int32_t>(nQZKVQ100::nStorageSessionRelvane::getRelvaneDeviceSlot(
        reader, subject.object, tNotedStatus(subject))));
}

void tRelvaneLinkChild::refresh() {
    const tReader reader = openReader(subject_.context.session);
    setReadAgain(subject_, cards_, [&](tStatus2& status) {
        return static_cast<std::int32_t>(reader.getChildren(subject_.object, status).size());
    });
}

}  // namespace nQZMorwen100
