// The library that routes a device's signals, and the name by which it knows the device.
#pragma once

#include <cstdint>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tRoutingAttributes {
public:
    explicit tRoutingAttributes(const tItemSubject& subject);

    void refresh();
    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;

private:
    /// Where a product's routing name comes from. Other kinds exist, and have none.
    enum class tRoutingKind : std::int32_t {
        kNoRouting = 16044,
        kByStorageName = 16045,
        kByDeviceName = 16066,
        kByCarrierName = 16067,
    };

    static tRoutingKind getRoutingKind(const tItemSubject& subject);

    const tItemSubject& subject_;
    const tRoutingKind kind_;
    expkit::OptionalItemProperty<nTag::kRoutingLibrary> library_;
    expkit::OptionalItemProperty<nTag::kRoutingName> name_;
};

}  // namespace nQZMorwen100
