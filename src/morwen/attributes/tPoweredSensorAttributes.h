// The channels of a device that can power the sensors connected to them.
#pragma once

#include <string>
#include <vector>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tPoweredSensorAttributes {
public:
    explicit tPoweredSensorAttributes(const tItemSubject& subject);

    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool update(const TagVector& request);
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) const;

private:
    std::vector<tPoweredSensorEntry> readSensors(tStatus2& status) const;

    /// Switches off what is to be off before any level changes, and on what is to be on after all have.
    void writeSensors(const std::vector<tPoweredSensorEntry>& sensors, tStatus2& status) const;

    const tItemSubject& subject_;
    const expkit::ConstantItemProperty<nTag::kHasPoweredSensors> supported_;

    mutable tFastMutex lock_;  ///< Guards the value of `sensors_`.
    expkit::OptionalItemProperty<nTag::kPoweredSensors> sensors_;
};

}  // namespace nQZMorwen100
