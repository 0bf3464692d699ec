// The states that a device's outputs take when it powers up. They live in the storage.
#pragma once

#include <string>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tPowerUpAttributes {
public:
    explicit tPowerUpAttributes(const tItemSubject& subject);

    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool update(const TagVector& request);

    /// Only checks that each list has one entry for each line or channel; the driver judges the rest.
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) const;

private:
    auto properties() const;
    std::wstring deviceName() const;

    const tItemSubject& subject_;
    const expkit::ConstantItemProperty<nTag::kHasDigitalPowerUp> hasDigital_;
    const expkit::ConstantItemProperty<nTag::kHasPullUpPullDown> hasPulls_;
    const expkit::ConstantItemProperty<nTag::kHasAnalogPowerUp> hasAnalog_;

    mutable tFastMutex lock_;  ///< Guards the values of the properties below.
    expkit::OptionalItemProperty<nTag::kDigitalPowerUp> digital_;
    expkit::OptionalItemProperty<nTag::kLogicFamily> logicFamily_;
    expkit::OptionalItemProperty<nTag::kPullUpPullDown> pulls_;
    expkit::OptionalItemProperty<nTag::kAnalogPowerUp> analog_;
};

}  // namespace nQZMorwen100
