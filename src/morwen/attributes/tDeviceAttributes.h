// What a device says of itself: its serial number, an identity text, and its temperature sensors.
#pragma once

#include <vector>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tDeviceAttributes {
public:
    explicit tDeviceAttributes(const tItemSubject& subject);

    void refresh();
    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;

    /// Always answers false: temperatures move all the time, and that is no change of the item.
    bool update(const TagVector& request);

private:
    /// Called under the device lock.
    std::vector<tTempSensorEntry> readSensors(bool measure, tStatus2& status) const;
    std::vector<double> cachedTemperatures() const;

    const tItemSubject& subject_;
    const bool isSimulated_;
    expkit::ConstantItemProperty<nTag::kSerialNumber> serialNumber_;
    expkit::ItemProperty<nTag::kIdentityText> identityText_;

    mutable tFastMutex lock_;  ///< Guards `sensors_`.
    expkit::OptionalItemProperty<nTag::kTemperatureSensors> sensors_{Mode::kDynamic};
};

}  // namespace nQZMorwen100
