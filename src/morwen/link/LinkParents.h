// The parent links: what kind of carrier an item is, its name as one, and the places that it has.
#pragma once

#include <cstdint>
#include <string>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

/// An item that carries nothing.
class tNullLinkParent final : public iLinkParent {
public:
    explicit tNullLinkParent(const tItemSubject& /*subject*/) {}

    void registerTags(TagKindMap& /*registry*/) const override {}
    void fillPropertyBag(PropertyBagHandle& /*bag*/) const override {}
};

class tCarrierLinkParent : public tPublishingLink<tCarrierLinkParent, iLinkParent> {
public:
    auto properties() const { return expkit::PropertyGroup(kind_, name_, slotCount_, firstSlot_); }

protected:
    /// Connectors, which count from 0.
    tCarrierLinkParent(const tItemSubject& subject, tLinkKind kind, std::size_t connectors);

    /// Slots, which count from 1.
    tCarrierLinkParent(const tItemSubject& subject, tLinkKind kind, tAttributeID slotCount,
                       std::int32_t byDefault);

    const tKindProperty<nTag::kCarrierKind> kind_;
    expkit::ConstantItemProperty<nTag::kCarrierName> name_;
    expkit::ConstantItemProperty<nTag::kSlotCount> slotCount_;
    expkit::ConstantItemProperty<nTag::kFirstSlot> firstSlot_;
};

class tBuiltInLinkParent final : public tCarrierLinkParent {
public:
    explicit tBuiltInLinkParent(const tItemSubject& subject)
        : tCarrierLinkParent(subject, tLinkKind::kBuiltIn, 0) {}
};

/// A device with connectors for accessories.
class tAccLinkParent final : public tCarrierLinkParent {
public:
    explicit tAccLinkParent(const tItemSubject& subject);
};

template <tLinkKind kKind, tAttributeID kSlotCount, std::int32_t kDefaultSlotCount = 0>
class tChassisLinkParent : public tCarrierLinkParent {
public:
    explicit tChassisLinkParent(const tItemSubject& subject)
        : tCarrierLinkParent(subject, kKind, kSlotCount, kDefaultSlotCount) {}
};

using tVEDOLinkParent = tChassisLinkParent<tLinkKind::kVedo, nClassAttribute::kVedoSlotCount>;
using tOstrelLinkParent = tChassisLinkParent<tLinkKind::kBuiltIn, nClassAttribute::kOstrelBankCount>;
using tQUBLinkParent = tChassisLinkParent<tLinkKind::kQub, nClassAttribute::kQubSlotCount>;
using tMERXLinkParent = tChassisLinkParent<tLinkKind::kMerx, nClassAttribute::kMerxSlotCount>;
using tRelvaneLinkParent = tChassisLinkParent<tLinkKind::kRelvane, nClassAttribute::kRelvaneSlotCount, -1>;
using tRelvaneDeviceLinkParent =
    tChassisLinkParent<tLinkKind::kRelvaneDevice, nClassAttribute::kRelvaneSlotCount, -1>;

/// An embedded-controller chassis, which goes by its link name; that is empty until the first refresh.
class tVAMOLinkParent final : public tChassisLinkParent<tLinkKind::kVamo, nClassAttribute::kVedoSlotCount> {
public:
    explicit tVAMOLinkParent(const tItemSubject& subject);

    void refresh() override;

private:
    const tItemSubject& subject_;
};

}  // namespace nQZMorwen100
