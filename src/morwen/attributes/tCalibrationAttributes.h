// A device's last calibrations, and the settings of its external one. The passwords in a request go straight
// to the driver and are never kept.
#pragma once

#include <string>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tCalibrationAttributes {
public:
    explicit tCalibrationAttributes(const tItemSubject& subject);

    bool supportsSelfCalibration() const noexcept { return supportsSelf_.value(); }

    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool update(const TagVector& request);
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) const;

private:
    auto properties() const;

    /// Stores what a read gave, and answers whether that is a change.
    bool store(auto& property, auto value);

    bool updateExternalDates(const std::wstring& name, tStatus2 status);
    bool updateDeviceText(tStatus2 status);

    const tItemSubject& subject_;
    const bool isSimulated_;
    const expkit::ConstantItemProperty<nTag::kSupportsSelfCalibration> supportsSelf_;
    const expkit::ConstantItemProperty<nTag::kSupportsExternalCalibration> supportsExternal_;
    const expkit::ConstantItemProperty<nTag::kSupportsCalibration> supportsAny_;
    const expkit::ConstantItemProperty<nTag::kExternalCalibrationFlag> externalFlag_;
    const bool hasDeviceText_;

    mutable tFastMutex lock_;  ///< Guards the values of the properties below.
    expkit::ItemProperty<nTag::kSelfCalibrationDate> selfDate_;
    expkit::OptionalItemProperty<nTag::kSelfCalibrationTemperature> selfTemperature_;
    expkit::ItemProperty<nTag::kExternalCalibrationDate> externalDate_;
    expkit::OptionalItemProperty<nTag::kExternalCalibrationTemperature> externalTemperature_;
    expkit::OptionalItemProperty<nTag::kExternalCalibrationText> externalText_;
    expkit::ItemProperty<nTag::kExternalCalibrationInterval> interval_;
    expkit::ItemProperty<nTag::kExternalCalibrationDueDate> dueDate_;
    expkit::ItemProperty<nTag::kDeviceCalibrationText> deviceText_;
};

}  // namespace nQZMorwen100
