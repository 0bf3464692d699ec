// A device that is part of the machine itself.
#pragma once

#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

class tBuiltInLinkChild final : public tPublishingLink<tBuiltInLinkChild> {
public:
    explicit tBuiltInLinkChild(const tItemSubject& /*subject*/) {}

    auto properties() const { return expkit::PropertyGroup(kind_); }

private:
    const tKindProperty<> kind_{tLinkKind::kBuiltIn};
};

}  // namespace nQZMorwen100
