// An accessory's storage object: its identity, whether it is there, and the two values of its own that some
// products keep in the storage.
#pragma once

#include <cstdint>
#include <string>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/attributes/tIdentityProperties.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tAccessoryAttributes {
public:
    explicit tAccessoryAttributes(const tItemSubject& subject);

    const ItemId& itemId() const noexcept { return identity_.itemId(); }

    void refresh();
    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool onLanguageChanged(std::uint32_t /*languageId*/) const noexcept { return identity_.hasStatusText(); }
    void collectExportTags(TagSet& tags) const;
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) const;

private:
    auto properties() const;

    /// Writes each requested value through a writer of its own, and hands that to `finish`.
    void write(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled, auto&& finish) const;

    const tItemSubject& subject_;
    tIdentityProperties identity_;
    expkit::ConstantItemProperty<nTag::kPresence> presence_{-1};
    expkit::ConstantItemProperty<nTag::kAccessorySetting> setting_;
    expkit::ConstantItemProperty<nTag::kAccessoryValues> values_;
};

}  // namespace nQZMorwen100
