#include "morwen/attributes/tIdentityProperties.h"

#include <cstdint>
#include <utility>

#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tExpertStringResources.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

namespace {

constexpr std::uint32_t kSeverityNone = 0;
constexpr std::uint32_t kSeverityWarning = 2;
constexpr std::uint32_t kSeverityError = 3;

std::uint32_t severityOf(const tStatus2& state) noexcept {
    if (state.isFatal()) return kSeverityError;
    return state.code == 0 ? kSeverityNone : kSeverityWarning;
}

}  // namespace

tIdentityProperties::tIdentityProperties(const tItemSubject& subject)
    : subject_(subject),
      objectGuid_(toGuid(subject.object)),
      itemId_(toItemId(subject.object)),
      isSimulated_(nDeviceQueries::isSimulated(subject)),
      categoryFlag_(nDeviceQueries::getCategoryFlag(subject)),
      productNumber_(nQZKVQ100::nStorageSessionMultiClass::getProductNumberForAPI(
          openReader(subject.context.session), subject.object, tNotedStatus(subject))) {}

void tIdentityProperties::refresh(const tReader& reader, const tStatus2* invalidState) {
    setReadAgain(subject_, name_, [&](tStatus2& status) { return reader.getName(subject_.object, status); });
    setReadAgain(subject_, isDeletable_, [&](tStatus2& status) {
        return nDeviceQueries::isDeletable(reader, subject_.object, subject_, status);
    });
    if (!invalidState) return;
    setReadAgain(subject_, statusText_, [&](tStatus2& status) {
        return subject_.context.strings->statusToText(*invalidState, status);
    });
    statusSeverity_.set(severityOf(*invalidState));
}

void tIdentityProperties::setProductName(std::wstring productText) {
    productName_.set(nDeviceQueries::getDisplayProductName(std::move(productText)));
}

auto tIdentityProperties::properties() const {
    return expkit::PropertyGroup(objectGuid_, itemId_, isSimulated_, name_, categoryFlag_, isDeletable_,
                                 statusText_, statusSeverity_, productName_, productNumber_);
}

void tIdentityProperties::registerTags(TagKindMap& registry) const {
    properties().registerTags(registry);
}

void tIdentityProperties::addToBag(PropertyBagHandle& bag) const {
    properties().addToBag(bag);
}

void tIdentityProperties::collectExportTags(TagSet& tags) const {
    if (categoryFlag_.value()) name_.collectExportTags(tags);
}

}  // namespace nQZMorwen100
