/*
 * Gathers the properties that are fixed for an item's product, together with four constants that
 * are the same for every item. All the work is done in the constructor, which queries the
 * product's class attributes once; afterwards the values are only registered and copied into bags.
 */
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

// The property always holds the code, but zero means that the product has none, and it is then not
// offered.
expkit::ConstantItemProperty<nTag::kProductCode> offeredUnlessZero(std::uint32_t code) {
    return expkit::ConstantItemProperty<nTag::kProductCode>(code, expkit::staticIf(code != 0));
}

}  // namespace

// Flags 1 and 2 count as set when the class doesn't say, while flags 3 and 4 take the query's own
// default. For the product list and the note, only whether they are empty is kept. A product
// without a vendor name gets the default one, and so counts as that vendor's product in the
// comparison that follows.
tConstantAttributes::tConstantAttributes(tProductOf product)
    : expertCount_(kExpertCount),
      expertName_(kExpertName),
      expertVersion_(kExpertVersion),
      expertPriority_(kExpertPriority),
      productClass_(toGuid(product.productClass())),
      isDevice_(isCategoryGroupB(product)),
      isChassis_(isCategoryGroupA(product)),
      productFlag1_(getClassBoolAttribute(product, nClassAttribute::kProductFlag1, true)),
      productFlag2_(getClassBoolAttribute(product, nClassAttribute::kProductFlag2, true)),
      productFlag3_(getClassBoolAttribute(product, nClassAttribute::kProductFlag3)),
      productFlag4_(getClassBoolAttribute(product, nClassAttribute::kProductFlag4)),
      productText_(getClassStringAttribute(product, nClassAttribute::kProductText)),
      hasProductList_(!getClassStringVtrAttribute(product, nClassAttribute::kProductList).empty()),
      hasProductNote_(!getClassStringAttribute(product, nClassAttribute::kProductNote).empty()),
      vendorNumber_(getClassU32Attribute(product, nClassAttribute::kVendorNumber)),
      vendorName_(getClassStringAttribute(product, nClassAttribute::kVendorName, kDefaultVendorName)),
      isHalvernProduct_(vendorName_.value() == kDefaultVendorName),
      productCode_(offeredUnlessZero(getClassU32Attribute(product, nClassAttribute::kProductCode))),
      productLevel_(getClassI32Attribute(product, nClassAttribute::kProductLevel)) {
    // A variant of zero leaves the property without a value, so that zero is never shown as a
    // variant.
    if (const std::uint32_t variant = getClassU32Attribute(product, nClassAttribute::kProductVariant)) {
        productVariant_.set(variant);
    }
}

// A member that is missing from this list is neither registered nor put in a bag, even if the
// constructor sets it.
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
