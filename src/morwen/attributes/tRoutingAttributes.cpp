#include "morwen/attributes/tRoutingAttributes.h"

#include <mutex>
#include <string>
#include <utility>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzjarvel/nLibrary.h"
#include "qzjarvel/nString.h"
#include "qzqtafu/tCapabilitiesAccessor.h"

namespace nQZMorwen100 {

namespace {

std::wstring readLibraryName(const tSSGUID& productClass, tStatus2& status) {
    nQZQTAS100::tCaseInsensitiveBasicString base;
    nQZKVQ100::tCapabilitiesAccessor::getClassStringAttribute({}, productClass,
                                                              nClassAttribute::kRoutingLibrary, base, status);
    std::string narrow;
    nQZJARVEL_1_0::nString::toNarrow(base.text, narrow, status);
    nQZJARVEL_1_0::nLibrary::makeLibraryName(narrow, narrow, status);
    std::wstring name;
    nQZJARVEL_1_0::nString::toWide(narrow, name, status);
    return name;
}

}  // namespace

tRoutingAttributes::tRoutingAttributes(const tItemSubject& subject)
    : subject_(subject),
      kind_(getRoutingKind(subject)),
      library_(expkit::staticIf(kind_ != tRoutingKind::kNoRouting)),
      name_(expkit::staticIf(kind_ != tRoutingKind::kNoRouting)) {
    tStatus2 status;
    std::wstring library = readLibraryName(subject.productClass, status);
    noteFailedRead(subject, status);
    library_.set(unlessFailed(status, std::move(library)));
}

void tRoutingAttributes::refresh() {
    tStatus2 status;
    {
        // The reader is gone before the device lock is taken: other parts open theirs under that lock.
        const tReader reader(subject_.context.session, status);
        if (kind_ == tRoutingKind::kByStorageName) {
            std::wstring name = reader.getName(subject_.object, status);
            if (!noteFailedRead(subject_, status)) name_.set(unlessFailed(status, std::move(name)));
        }
    }
    if (kind_ == tRoutingKind::kByDeviceName || kind_ == tRoutingKind::kByCarrierName) {
        const std::scoped_lock device(subject_.device.lock);
        std::wstring name = nDeviceQueries::readDeviceText(subject_.device.client.get(),
                                                           nDeviceAttribute::kRoutingName, status);
        if (!noteFailedRead(subject_, status)) name_.set(unlessFailed(status, std::move(name)));
    }
}

void tRoutingAttributes::registerTags(TagKindMap& registry) const {
    expkit::PropertyGroup(library_, name_).registerTags(registry);
}

void tRoutingAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    expkit::PropertyGroup(library_, name_).addToBag(bag);
}

tRoutingAttributes::tRoutingKind tRoutingAttributes::getRoutingKind(const tItemSubject& subject) {
    return tRoutingKind{nDeviceQueries::getClassI32Attribute(
        subject, nClassAttribute::kRoutingKind, static_cast<std::int32_t>(tRoutingKind::kNoRouting))};
}

}  // namespace nQZMorwen100
