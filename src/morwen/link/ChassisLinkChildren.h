// The child links of modules: each sits in a slot of its storage object's parent.
#pragma once

#include <cstdint>

#include "morwen/driver/StorageAttributes.h"
#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

/// A parent that cannot be found is published as the null GUID.
struct tPlace {
    void read(const tItemSubject& subject, tAttributeID slotAttribute);

    expkit::ConstantItemProperty<nTag::kParentName> parent;
    expkit::ConstantItemProperty<nTag::kSlot> slot;
};

enum class tPlaceIsRead { kOnce, kAtEachRefresh };

template <tLinkKind kKind, tAttributeID kSlotAttribute, tPlaceIsRead kWhen>
class tModuleLinkChild final : public tPublishingLink<tModuleLinkChild<kKind, kSlotAttribute, kWhen>> {
public:
    explicit tModuleLinkChild(const tItemSubject& subject) : subject_(subject) {
        if (kWhen == tPlaceIsRead::kOnce) place_.read(subject_, kSlotAttribute);
    }

    void refresh() override {
        if (kWhen == tPlaceIsRead::kAtEachRefresh) place_.read(subject_, kSlotAttribute);
    }

    auto properties() const { return expkit::PropertyGroup(kind_, place_.parent, place_.slot); }

private:
    const tItemSubject& subject_;
    const tKindProperty<> kind_{kKind};
    tPlace place_;
};

using tOstrelLinkChild =
    tModuleLinkChild<tLinkKind::kBuiltIn, nStorageAttribute::kOstrelBank, tPlaceIsRead::kOnce>;
using tQUBLinkChild = tModuleLinkChild<tLinkKind::kQub, nStorageAttribute::kQubSlot, tPlaceIsRead::kOnce>;
using tMERXLinkChild =
    tModuleLinkChild<tLinkKind::kMerx, nStorageAttribute::kMerxSlot, tPlaceIsRead::kAtEachRefresh>;
using tRelvaneDeviceLinkChild =
    tModuleLinkChild<tLinkKind::kRelvaneDevice, nStorageAttribute::kRelvaneCardSlot,
                     tPlaceIsRead::kAtEachRefresh>;

/// A module in a compact chassis.
class tVEDOLinkChild final : public tPublishingLink<tVEDOLinkChild> {
public:
    explicit tVEDOLinkChild(const tItemSubject& subject);

    auto properties() const { return expkit::PropertyGroup(kind_, moduleKind_, place_.parent, place_.slot); }

private:
    const tKindProperty<> kind_{tLinkKind::kVedo};
    const expkit::ConstantItemProperty<nTag::kVedoModuleKind> moduleKind_;
    tPlace place_;
};

/// The same module in an embedded-controller chassis, which it knows by that chassis's link name.
class tVAMOLinkChild final : public tPublishingLink<tVAMOLinkChild> {
public:
    explicit tVAMOLinkChild(const tItemSubject& subject);

    void refresh() override;

    auto properties() const {
        return expkit::PropertyGroup(kind_, place_.parent, place_.slot, flag1_, flag2_, moduleKind_);
    }

private:
    const tItemSubject& subject_;
    const tKindProperty<> kind_{tLinkKind::kVamo};
    tPlace place_;
    const expkit::ConstantItemProperty<nTag::kVamoFlag1> flag1_{1};
    const expkit::ConstantItemProperty<nTag::kVamoFlag2> flag2_{1};
    const expkit::ConstantItemProperty<nTag::kVedoModuleKind> moduleKind_;
};

/// A switch device, which takes a slot of its carrier for each of its cards.
class tRelvaneLinkChild final : public tPublishingLink<tRelvaneLinkChild> {
public:
    explicit tRelvaneLinkChild(const tItemSubject& subject);

    void refresh() override;

    auto properties() const { return expkit::PropertyGroup(kind_, place_.parent, place_.slot, cards_); }

private:
    const tItemSubject& subject_;
    const tKindProperty<> kind_{tLinkKind::kRelvane};
    tPlace place_;
    expkit::ConstantItemProperty<nTag::kSlotsUsed> cards_;
};

}  // namespace nQZMorwen100
