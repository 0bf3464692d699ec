// What follows from an object's storage class: what carries it, and how it refers to a device by name.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "standin/qzqtafu/Numbers.h"

namespace standin {

struct Family {
    tStorageClass storageClass;
    std::string_view label;        ///< In rig files.
    std::wstring_view namePrefix;  ///< For a new object; a module's follows the name of its carrier.
    tStorageClass carrier{};       ///< The class of its parent. An accessory's may be any with connectors.
    tAttributeID slot{};           ///< Where it sits in its parent, counted from 1.
    tAttributeID slotCount{};      ///< The capability of its parent that bounds `slot`.
    tAttributeID connection{};     ///< The name of the device that it depends on.
    tAttributeID position{};       ///< The connector of that device, counted from 0.

    /// Hardware shares one namespace, and is what a configuration tool shows.
    constexpr bool isHardware() const noexcept {
        return storageClass != classes::kChannel && storageClass != classes::kTask &&
               storageClass != classes::kCable;
    }

    constexpr bool needsCarrier() const noexcept {
        return slot != attributes::kNone || storageClass == classes::kAccessory;
    }

    constexpr tStorageClass nameSpace() const noexcept {
        return isHardware() ? classes::kDevice : storageClass;
    }
};

inline constexpr auto kFamilies = [] {
    using namespace attributes;
    using namespace capabilities;
    using namespace classes;
    return std::to_array<Family>({
        {kDevice, "device", L"Dev"},
        {kChassis, "chassis", L"Chassis"},
        {kModule, "module", L"Mod", kChassis, kModuleSlot, kModuleSlots},
        {kMerxChassis, "merxChassis", L"Merx", {}, {}, {}, kMerxConnection},
        {kMerxModule, "merxModule", L"Mod", kMerxChassis, kMerxSlot, kMerxSlots},
        {kQubCarrier, "qubCarrier", L"Qub", {}, {}, {}, kQubConnection, kQubPosition},
        {kQubModule, "qubModule", L"Mod", kQubCarrier, kQubSlot, kQubSlots},
        {kRelvaneCarrier, "relvaneCarrier", L"Switch"},
        {kRelvaneDevice, "relvaneDevice", L"Dev", kRelvaneCarrier, kRelvaneDeviceSlot, kRelvaneSlots},
        {kRelvaneCard, "relvaneCard", L"Card", kRelvaneDevice, kRelvaneCardSlot, kRelvaneSlots},
        {kOstrelDevice, "ostrelDevice", L"Field"},
        {kOstrelBank, "ostrelBank", L"Bank", kOstrelDevice, kOstrelSlot, kOstrelSlots},
        {kAdapter, "adapter", L"Adapter", {}, {}, {}, kAdapterConnection, kAdapterPosition},
        {kAccessory, "accessory", L"Acc", {}, {}, {}, kAccessoryConnection, kAccessoryPosition},
        {kCable, "cable", L"Cable"},
        {kTask, "task", L"Task"},
        {kChannel, "channel", L"Channel", kTask, {}, {}, kChannelDevice},
    });
}();

/// Null for a class that the storage does not support.
constexpr const Family* findFamily(tStorageClass storageClass) noexcept {
    const auto* found = std::ranges::find(kFamilies, storageClass, &Family::storageClass);
    return found == kFamilies.end() ? nullptr : found;
}

}  // namespace standin
