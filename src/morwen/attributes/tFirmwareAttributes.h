// A device's firmware: its version, its setting, and the sessions in which it is updated.
#pragma once

#include <string>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/attributes/tFirmwareSessions.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tFirmwareAttributes : public tFirmwareSessions {
public:
    using tFirmwareSessions::tFirmwareSessions;

    void refresh();
    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool update(const TagVector& request);
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message);

private:
    bool isManagerOffered() const;

    mutable tFastMutex lock_;  ///< Guards the values of the properties below.
    expkit::ConstantItemProperty<nTag::kSupportsFirmwareUpdate> managerOffered_;
    expkit::OptionalItemProperty<nTag::kFirmwareVersion> version_{Mode::kDynamic};
    expkit::OptionalItemProperty<nTag::kFirmwareSetting> setting_{Mode::kDynamic};
    expkit::OptionalItemProperty<nTag::kFirmwareSettingChoices> choices_{Mode::kDynamic};
    const expkit::ConstantItemProperty<nTag::kFirmwareFileFilter> fileFilter_{L"*.bin;*.cfg"};
    expkit::OptionalItemProperty<nTag::kFirmwareEntries> entries_{Mode::kDynamic};
};

}  // namespace nQZMorwen100
