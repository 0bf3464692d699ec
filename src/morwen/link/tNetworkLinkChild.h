// A device on the network: its addresses as the storage records them and, where its own system can be asked,
// the settings that this holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "morwen/link/NetworkExchange.h"
#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

class tNetworkLinkChild final : public tPublishingLink<tNetworkLinkChild> {
public:
    explicit tNetworkLinkChild(const tItemSubject& subject);

    void refresh() override;
    bool update(const TagVector& request) override;
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) override;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) override;
    void fillPropertyBag(PropertyBagHandle& bag) const override;

    auto properties() const {
        return expkit::PropertyGroup(kind_, hasLiveSettings_, macAddress_, addresses_, hasLiveInterfaces_,
                                     offersLiveModes_, liveModes_, hostName_, systemText1_, systemText2_,
                                     interfaces_, networkFlag_);
    }

private:
    /// Throws for a device that has no system to ask.
    tFramework getFramework();

    /// The items of the device's system, from the first of its addresses that yields any.
    std::vector<PropertyBagHandle> readRemoteSettings();
    bool storeSystemSettings(const PropertyBagHandle& system);

    const tItemSubject& subject_;
    const bool isSimulated_;
    const bool isLive_;
    const Mode liveOnly_ = expkit::staticIf(isLive_);
    const tKindProperty<> kind_{tLinkKind::kNetwork};
    const expkit::ConstantItemProperty<nTag::kHasLiveSettings> hasLiveSettings_{isLive_};
    const expkit::ConstantItemProperty<nTag::kHasLiveInterfaces> hasLiveInterfaces_{isLive_};
    const expkit::ConstantItemProperty<nTag::kOffersLiveModes> offersLiveModes_{true, liveOnly_};
    const expkit::ConstantItemProperty<nTag::kLiveModes> liveModes_{{0, 2}, liveOnly_};
    const expkit::ConstantItemProperty<nTag::kNetworkFlag> networkFlag_{false};

    mutable tFastMutex lock_;  ///< Guards the members below. Never held while the network is waited for.
    std::optional<tFramework> framework_;
    expkit::Property<nTag::kMacAddress> macAddress_;
    expkit::Property<nTag::kAddresses> addresses_;
    expkit::Property<nTag::kHostName> hostName_{isLive_ ? Mode::kDynamic : Mode::kStatic};
    expkit::Property<nTag::kSystemText1> systemText1_{expkit::dynamicIf(isLive_)};
    expkit::Property<nTag::kSystemText2> systemText2_{expkit::dynamicIf(isLive_)};
    expkit::Property<nTag::kNetworkInterfaces> interfaces_{expkit::dynamicIf(isLive_)};
};

}  // namespace nQZMorwen100
