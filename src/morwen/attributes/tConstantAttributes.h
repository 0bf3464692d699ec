// The properties that never change while an item exists: the expert's own, and those of the item's product.
#pragma once

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"
#include "morwen/driver/nDeviceQueries.h"

namespace nQZMorwen100 {

// Has no update and no lock: nothing changes after construction, and the public methods are const.
// The members are initialised in the order of their declaration, not in that of the constructor's
// list.
class tConstantAttributes {
public:
    // Needs only a product, so the properties can also be had without an item's subject. The
    // product is used during construction and not kept.
    explicit tConstantAttributes(nDeviceQueries::tProductOf product);
    explicit tConstantAttributes(const tItemSubject& subject)
        : tConstantAttributes(nDeviceQueries::tProductOf(subject)) {}

    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;

private:
    // The return type is deduced from the definition, so only code that follows it in the same
    // source file can call this.
    auto properties() const;

    expkit::ConstantItemProperty<nTag::kExpertCount> expertCount_;
    expkit::ConstantItemProperty<nTag::kExpertName> expertName_;
    expkit::ConstantItemProperty<nTag::kExpertVersion> expertVersion_;
    expkit::ConstantItemProperty<nTag::kExpertPriority> expertPriority_;
    expkit::ConstantItemProperty<nTag::kProductClass> productClass_;
    expkit::ConstantItemProperty<nTag::kIsDevice> isDevice_;
    expkit::ConstantItemProperty<nTag::kIsChassis> isChassis_;
    expkit::ConstantItemProperty<nTag::kProductFlag1> productFlag1_;
    expkit::ConstantItemProperty<nTag::kProductFlag2> productFlag2_;
    expkit::ConstantItemProperty<nTag::kProductFlag3> productFlag3_;
    expkit::ConstantItemProperty<nTag::kProductFlag4> productFlag4_;
    expkit::ConstantItemProperty<nTag::kProductText> productText_;
    expkit::ConstantItemProperty<nTag::kHasProductList> hasProductList_;
    expkit::ConstantItemProperty<nTag::kHasProductNote> hasProductNote_;
    expkit::ConstantItemProperty<nTag::kVendorNumber> vendorNumber_;
    // Must stay above isHalvernProduct_, which is computed from this value; the other way round it
    // would read a string not yet constructed.
    expkit::ConstantItemProperty<nTag::kVendorName> vendorName_;
    expkit::ConstantItemProperty<nTag::kIsHalvernProduct> isHalvernProduct_;
    expkit::ConstantItemProperty<nTag::kProductCode> productCode_;
    // The only optional one, filled in the constructor's body and empty when the class gives no
    // variant.
    expkit::OptionalItemProperty<nTag::kProductVariant> productVariant_;
    expkit::ConstantItemProperty<nTag::kProductLevel> productLevel_;
};

}  // namespace nQZMorwen100
