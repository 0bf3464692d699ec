// What every item says of its storage object, whether that is a device or an accessory. It is assigned and
// published under the item lock; the identifier and the simulated flag never change.
#pragma once

#include <string>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tIdentityProperties {
public:
    explicit tIdentityProperties(const tItemSubject& subject);

    const ItemId& itemId() const noexcept { return itemId_.value(); }
    bool isSimulated() const noexcept { return isSimulated_.value(); }
    bool hasStatusText() const noexcept { return !statusText_.value().empty(); }

    /// `invalidState` is the reason for which the object cannot be used, or success.
    /// `invalidState` is null if it could not be read: the status shown then stays.
    void refresh(const tReader& reader, const tStatus2* invalidState);

    /// Publishes the text in its display form.
    void setProductName(std::wstring productText);

    void registerTags(TagKindMap& registry) const;
    void addToBag(PropertyBagHandle& bag) const;

    /// Adds the name, where the category makes it the user's.
    void collectExportTags(TagSet& tags) const;

private:
    auto properties() const;

    const tItemSubject& subject_;
    expkit::ConstantItemProperty<nTag::kObjectGuid> objectGuid_;
    expkit::ConstantItemProperty<nTag::kItemId> itemId_;
    expkit::ConstantItemProperty<nTag::kIsSimulated> isSimulated_;
    expkit::ConstantItemProperty<nTag::kName> name_;
    expkit::ConstantItemProperty<nTag::kCategoryFlag> categoryFlag_;
    expkit::ConstantItemProperty<nTag::kIsDeletable> isDeletable_;
    expkit::ConstantItemProperty<nTag::kStatusText> statusText_;
    expkit::ConstantItemProperty<nTag::kStatusSeverity> statusSeverity_;
    expkit::ConstantItemProperty<nTag::kProductName> productName_;
    expkit::ConstantItemProperty<nTag::kProductNumber> productNumber_;
};

}  // namespace nQZMorwen100
