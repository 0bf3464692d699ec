#include "morwen/link/LinkParents.h"

#include <mutex>

#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/nDeviceQueries.h"

namespace nQZMorwen100 {

tCarrierLinkParent::tCarrierLinkParent(const tItemSubject& subject, tLinkKind kind, std::size_t connectors)
    : kind_(kind),
      name_(toItemId(subject.object)),
      slotCount_(static_cast<std::int32_t>(connectors)),
      firstSlot_(0) {}

tCarrierLinkParent::tCarrierLinkParent(const tItemSubject& subject, tLinkKind kind, tAttributeID slotCount,
                                       std::int32_t byDefault)
    : kind_(kind),
      name_(toItemId(subject.object)),
      slotCount_(static_cast<std::int32_t>(
          nDeviceQueries::getClassU32Attribute(subject, slotCount, static_cast<std::uint32_t>(byDefault)))),
      firstSlot_(1) {}

tAccLinkParent::tAccLinkParent(const tItemSubject& subject)
    : tCarrierLinkParent(
          subject, tLinkKind::kAccessory,
          nDeviceQueries::getClassStringVtrAttribute(subject, nClassAttribute::kAccessoryConnectors).size()) {
}

tVAMOLinkParent::tVAMOLinkParent(const tItemSubject& subject)
    : tChassisLinkParent(subject), subject_(subject) {
    name_.set({});
}

void tVAMOLinkParent::refresh() {
    const std::scoped_lock device(subject_.device.lock);
    setReadAgain(subject_, name_, [&](tStatus2& status) {
        return nDeviceQueries::getLinkName(subject_.context.session, subject_.device.client.get(),
                                           subject_.object, status);
    });
}

}  // namespace nQZMorwen100
