// The attributes that are read from, and written to, a device itself.
#pragma once

#include "qzqtafu/Types.h"

namespace nQZMorwen100::nDeviceAttribute {

using nQZQTAA100::tAttributeID;

inline constexpr tAttributeID kNone{0};
inline constexpr tAttributeID kSerialNumber{1586};
inline constexpr tAttributeID kAccessorySerialNumber{12163};
inline constexpr tAttributeID kRelvaneCardSerialNumber{12125};
inline constexpr tAttributeID kIdentityText{12495};
inline constexpr tAttributeID kCalibrationText{12587};
inline constexpr tAttributeID kRoutingName{12473};

// Where it sits.
inline constexpr tAttributeID kBusNumber{8999};
inline constexpr tAttributeID kDeviceNumber{9000};
inline constexpr tAttributeID kFunctionNumber{12116};
inline constexpr tAttributeID kUsbInterface{12117};
inline constexpr tAttributeID kLinkWidth{12502};     ///< Answered by the device tree.
inline constexpr tAttributeID kMaxLinkWidth{12503};  ///< Answered by the device tree.

inline constexpr tAttributeID kFirmwareVersion{12224};
inline constexpr tAttributeID kFirmwareSetting{12225};
inline constexpr tAttributeID kFirmwareEntries{12427};

// Of a channel that can power its sensor.
inline constexpr tAttributeID kSensorPowerLevel{12652};
inline constexpr tAttributeID kSensorPowerEnabled{12653};
inline constexpr tAttributeID kSensorPowerKind{12654};
inline constexpr tAttributeID kSensorPowerKinds{12665};
inline constexpr tAttributeID kSensorPowerRanges{12666};  ///< Pairs of a low and a high limit.

// Properties of its node in the device tree.
inline constexpr std::uint32_t kTreeLinkWidth = 12;
inline constexpr std::uint32_t kTreeMaxLinkWidth = 11;

}  // namespace nQZMorwen100::nDeviceAttribute
