// The LEDs of a real device, each named by its type and number: "Status", "ai3".
#pragma once

#include <string>
#include <vector>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"
#include "qzqtafu/DeviceInterfaces.h"

namespace nQZMorwen100 {

class tLedInfoAttributes {
public:
    explicit tLedInfoAttributes(const tItemSubject& subject);

    void registerTags(TagKindMap& registry) const { leds_.registerTags(registry); }
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool update(const TagVector& request);
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) const;

private:
    /// Null when the device has none. Called under the device lock.
    nQZWQJ100::iLEDController* getLedController() const;

    /// The same, but throws UnexpectedException in place of null.
    nQZWQJ100::iLEDController& requireLedController(RaiseSite site) const;

    std::vector<tLedEntry> readCurrentLeds(RaiseSite noController, tStatus2& status) const;

    tDeviceRecord& device_;
    mutable tFastMutex lock_;  ///< Guards the value of `leds_`.
    expkit::OptionalItemProperty<nTag::kLeds> leds_;
};

}  // namespace nQZMorwen100
