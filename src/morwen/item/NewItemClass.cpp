#include "morwen/item/NewItemClass.h"

#include <cstdint>
#include <optional>

#include "expkit/com/HResultException.h"
#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/Tags.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/link/iLink.h"
#include "qzqtafu/tCapabilitiesAccessor.h"

namespace nQZMorwen100::nDeviceQueries {

using nQZKVQ100::tCapabilitiesAccessor;

namespace {

/// What one way of describing a product yields, and the tags that it is made of. A description that the bag
/// does not hold yields no resolution; one of an unknown product yields no classes.
struct tResolution {
    std::vector<tSSGUID> classes;
    TagVector tags;
};

std::optional<tResolution> byClassId(const PropertyBagHandle& bag) {
    const auto given = bag.getOptional(nTag::kProductClass);
    if (!given) return std::nullopt;
    const tSSGUID productClass = toStorageGuid(*given);
    if (!tCapabilitiesAccessor::doesClassExist({}, productClass, tIgnoredStatus())) return tResolution{};
    return tResolution{{productClass}, {nTag::kProductClass.id}};
}

std::optional<tResolution> byProductNumber(const PropertyBagHandle& bag) {
    const auto linkKind = bag.getOptional(nTag::kLinkKind);
    if (!linkKind) return std::nullopt;
    const auto vendor = bag.getOptional(nTag::kVendorNumber);
    if (!vendor) return std::nullopt;
    const auto product = bag.getOptional(nTag::kProductNumber);
    if (!product) return std::nullopt;

    const TagVector tags{nTag::kLinkKind.id, nTag::kVendorNumber.id, nTag::kProductNumber.id};
    std::vector<tBusType> carrierKinds;
    if (*linkKind <= kMaxLinkKind) getAllowedCarrierKinds(carrierKinds, *linkKind);
    for (const tBusType carrierKind : carrierKinds) {
        std::vector<tSSGUID> classes;
        const bool found = tCapabilitiesAccessor::getClassIDsFromProductNumber(
            {}, carrierKind, *vendor, *product, classes, tIgnoredStatus());
        if (found) return tResolution{classes, tags};
    }
    return tResolution{};
}

tResolution byProductType(const PropertyBagHandle& bag) {
    const auto vendor = bag.getOptional(nTag::kVendorName);
    if (!vendor || !bag.has(nTag::kProductName)) throw expkit::PropNotExistException();

    const std::vector<tSSGUID> classes = getClassIDsFromProductType(bag.get(nTag::kProductName));
    if (classes.empty()) return {};
    if (*vendor != getClassStringAttribute(classes.front(), nClassAttribute::kVendorName, kDefaultVendorName))
        return {};
    return {classes, {nTag::kVendorName.id, nTag::kProductName.id}};
}

tResolution resolve(const PropertyBagHandle& bag) {
    if (auto resolution = byClassId(bag)) return *resolution;
    if (auto resolution = byProductNumber(bag)) return *resolution;
    return byProductType(bag);
}

}  // namespace

std::vector<tSSGUID> getClassIDsForNewItem(const tNewItemRequest& request) {
    const tResolution resolution = resolve(request.bag);
    if (resolution.classes.empty()) {
        if (request.purpose == tNewItemRequest::tPurpose::kValidate) throw expkit::ValidationValueException();
        throw expkit::NotImplException();
    }
    request.handled.insert(resolution.tags.begin(), resolution.tags.end());
    return resolution.classes;
}

std::vector<tSSGUID> getClassIDsFromProductType(const std::wstring& productType) {
    std::vector<tSSGUID> classes;
    const auto lookUp = [&](const std::wstring& type) {
        classes.clear();
        return tCapabilitiesAccessor::getClassIDsFromProductType({}, {type}, classes, tIgnoredStatus());
    };
    const bool found = lookUp(productType) || (productType.starts_with(kProductNamePrefix) &&
                                               lookUp(productType.substr(kProductNamePrefix.size())));
    return found ? classes : std::vector<tSSGUID>();
}

}  // namespace nQZMorwen100::nDeviceQueries
