#include "morwen/attributes/tConstantAttributes.h"

#include <cstdint>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/nDeviceQueries.h"

namespace nQZMorwen100 {

using namespace nDeviceQueries;

namespace {

constexpr std::int32_t kExpertCount = 1;
constexpr const wchar_t* kExpertName = L"quenta";
constexpr std::uint32_t kExpertVersion = 0x120005;
constexpr std::int32_t kExpertPriority = 200;

expkit::ConstantItemProperty<nTag::kProductCode> offeredUnlessZero(std::uint32_t code) {
    return expkit::ConstantItemProperty<nTag::kProductCode>(code, expkit::staticIf(code != 0));
}

}  // namespace

tConstantAttributes::tConstantAttributes(const tSSGUID& productClass)
    : expertCount_(kExpertCount),
      expertName_(kExpertName),
      expertVersion_(kExpertVersion),
      expertPriority_(kExpertPriority),
      productClass_(toGuid(productClass)),
      isDevice_(isCategoryGroupB(productClass)),
      isChassis_(isCategoryGroupA(productClass)),
      productFlag1_(getClassBoolAttribute(productClass, nClassAttribute::kProductFlag1, true)),
      productFlag2_(getClassBoolAttribute(productClass, nClassAttribute::kProductFlag2, true)),
      productFlag3_(getClassBoolAttribute(productClass, nClassAttribute::kProductFlag3)),
      productFlag4_(getClassBoolAttribute(productClass, nClassAttribute::kProductFlag4)),
      productText_(getClassStringAttribute(productClass, nClassAttribute::kProductText)),
      hasProductList_(!getClassStringVtrAttribute(productClass, nClassAttribute::kProductList).empty()),
      hasProductNote_(!getClassStringAttribute(productClass, nClassAttribute::kProductNote).empty()),
      vendorNumber_(getClassU32Attribute(productClass, nClassAttribute::kVendorNumber)),
      vendorName_(getClassStringAttribute(productClass, nClassAttribute::kVendorName, kDefaultVendorName)),
      isHalvernProduct_(vendorName_.value() == kDefaultVendorName),
      productCode_(offeredUnlessZero(getClassU32Attribute(productClass, nClassAttribute::kProductCode))),
      productLevel_(getClassI32Attribute(productClass, nClassAttribute::kProductLevel)) {
    if (const std::uint32_t variant = getClassU32Attribute(productClass, nClassAttribute::kProductVariant)) {
        productVariant_.set(variant);
    }
}

auto tConstantAttributes::properties() const {
    return expkit::PropertyGroup(expertCount_, expertName_, expertVersion_, expertPriority_, productClass_,
                                 isDevice_, isChassis_, productFlag1_, productFlag2_, productFlag3_,
                                 productFlag4_, productText_, hasProductList_, hasProductNote_, vendorNumber_,
                                 vendorName_, isHalvernProduct_, productCode_, productVariant_,
                                 productLevel_);
}

void tConstantAttributes::registerTags(TagKindMap& registry) const {
    properties().registerTags(registry);
}

void tConstantAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    properties().addToBag(bag);
}

}  // namespace nQZMorwen100
