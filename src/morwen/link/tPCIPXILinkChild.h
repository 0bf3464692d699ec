// A plug-in board: where it is on the bus, its PXI chassis and slot, and its trigger-bus cable. The chassis
// and the slot are the user's to choose only while the board is simulated.
#pragma once

#include <cstdint>
#include <string>

#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

class tPCIPXILinkChild final : public tPublishingLink<tPCIPXILinkChild> {
public:
    explicit tPCIPXILinkChild(const tItemSubject& subject);

    void refresh() override;
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) override;

    /// Relies on validate: it does not ask again what may be changed.
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) override;
    void collectExportTags(TagSet& tags) const override { cables_.collectExportTags(tags); }

    auto properties() const {
        return expkit::PropertyGroup(kind_, busNumber_, deviceNumber_, functionNumber_, linkWidth_,
                                     maxLinkWidth_, slotLinkWidth_, chassis_, slot_, slotsUsed_,
                                     productLinkWidth_, cables_);
    }

private:
    static constexpr std::int32_t kUnknown = -1;

    bool isOnTheBus(tStatus2& status) const;
    void refreshBusLocation();

    /// Answers whether the board had to move.
    bool writeCable(tWriter& writer, const std::wstring& cable) const;
    void writePlace(tWriter& writer, tAttributeID attribute, std::uint32_t value) const;

    const tItemSubject& subject_;
    const std::int32_t cableCapability_;
    const bool isSimulated_;
    const tKindProperty<> kind_{tLinkKind::kPciPxi};
    expkit::ItemProperty<nTag::kBusNumber> busNumber_;
    expkit::ItemProperty<nTag::kDeviceNumber> deviceNumber_;
    expkit::ItemProperty<nTag::kFunctionNumber> functionNumber_;
    expkit::ItemProperty<nTag::kLinkWidth> linkWidth_{kUnknown};
    expkit::ItemProperty<nTag::kMaxLinkWidth> maxLinkWidth_{kUnknown};
    const expkit::ItemProperty<nTag::kSlotLinkWidth> slotLinkWidth_{kUnknown};
    expkit::ItemProperty<nTag::kParentName> chassis_;
    expkit::ItemProperty<nTag::kSlot> slot_{kNoSlot};
    const expkit::ConstantItemProperty<nTag::kSlotsUsed> slotsUsed_;
    const expkit::ConstantItemProperty<nTag::kProductLinkWidth> productLinkWidth_;
    expkit::OptionalItemProperty<nTag::kYarvoCables> cables_;
};

/// The number in a name such as "PXI3"; 0, with an error, for any other text.
std::uint32_t parseChassisName(const std::wstring& name, tStatus2& status) noexcept;

}  // namespace nQZMorwen100
