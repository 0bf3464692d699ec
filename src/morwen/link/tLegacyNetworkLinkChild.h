// A network device of the older kind, which has no system of its own to ask. It is read-only.
#pragma once

#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

class tLegacyNetworkLinkChild final : public tPublishingLink<tLegacyNetworkLinkChild> {
public:
    explicit tLegacyNetworkLinkChild(const tItemSubject& subject) : subject_(subject) {}

    void refresh() override;

    auto properties() const { return expkit::PropertyGroup(kind_, hostName_, macAddress_, addresses_); }

private:
    const tItemSubject& subject_;
    const tKindProperty<> kind_{tLinkKind::kNetwork};
    expkit::Property<nTag::kHostName> hostName_;
    expkit::Property<nTag::kMacAddress> macAddress_;
    expkit::Property<nTag::kAddresses> addresses_;
};

}  // namespace nQZMorwen100
