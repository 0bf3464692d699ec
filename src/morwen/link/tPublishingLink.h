// The base of a link whose properties change only under the item lock.
#pragma once

#include <cstdint>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/Tags.h"
#include "morwen/link/iLink.h"

namespace nQZMorwen100 {

/// Registers and publishes `Link::properties()`, in their order.
template <class Link, class Interface = iLinkChild>
class tPublishingLink : public Interface {
public:
    void registerTags(TagKindMap& registry) const override { link().properties().registerTags(registry); }
    void fillPropertyBag(PropertyBagHandle& bag) const override { link().properties().addToBag(bag); }

private:
    const Link& link() const noexcept { return static_cast<const Link&>(*this); }
};

template <const auto& kTag = nTag::kLinkKind>
class tKindProperty : public expkit::ConstantItemProperty<kTag> {
public:
    explicit tKindProperty(tLinkKind kind)
        : expkit::ConstantItemProperty<kTag>(static_cast<std::uint32_t>(kind)) {}
};

}  // namespace nQZMorwen100
