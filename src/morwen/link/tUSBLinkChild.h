// A device on USB.
#pragma once

#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

class tUSBLinkChild final : public tPublishingLink<tUSBLinkChild> {
public:
    explicit tUSBLinkChild(const tItemSubject& subject) : subject_(subject) {}

    /// Keeps the last good value when the device gives none.
    void refresh() override;

    auto properties() const { return expkit::PropertyGroup(kind_, interface_); }

private:
    const tItemSubject& subject_;
    const tKindProperty<> kind_{tLinkKind::kUsb};
    expkit::ConstantItemProperty<nTag::kUsbInterface> interface_;
};

}  // namespace nQZMorwen100
