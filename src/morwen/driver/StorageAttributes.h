// The attributes that the configuration storage keeps for an object.
#pragma once

#include "qzqtafu/Types.h"

namespace nQZMorwen100::nStorageAttribute {

using nQZQTAA100::tAttributeID;

inline constexpr tAttributeID kReady{12360};  ///< False while a present device cannot be used yet.
inline constexpr tAttributeID kKeepReserved{12228};

// Where an object sits.
inline constexpr tAttributeID kBusNumber{8999};
inline constexpr tAttributeID kDeviceNumber{9000};
inline constexpr tAttributeID kPxiChassis{9001};
inline constexpr tAttributeID kPxiSlot{9002};
inline constexpr tAttributeID kVedoSlot{10680};
inline constexpr tAttributeID kOstrelBank{12656};
inline constexpr tAttributeID kQubSlot{9525};
inline constexpr tAttributeID kMerxSlot{9509};
inline constexpr tAttributeID kRelvaneCardSlot{12122};
inline constexpr tAttributeID kCableDevices{9543};  ///< The names of the boards on a trigger-bus cable.

// What a carrier or an accessory is connected to: a device's name, and a position on that device.
inline constexpr tAttributeID kMerxConnectionKind{9531};
inline constexpr tAttributeID kMerxDevice{9529};
inline constexpr tAttributeID kAccessoryDevice{9539};
inline constexpr tAttributeID kAccessoryPosition{9540};
inline constexpr tAttributeID kQubDevice{9535};
inline constexpr tAttributeID kQubPosition{9558};
inline constexpr tAttributeID kBuiltInCarrierDevice{9548};
inline constexpr tAttributeID kBuiltInCarrierPosition{9557};

// An accessory's own values.
inline constexpr tAttributeID kAccessoryProductName{9537};
inline constexpr tAttributeID kAccessorySetting{9541};
inline constexpr tAttributeID kAccessoryValues{9542};

// A network device.
inline constexpr tAttributeID kHostName{10891};
inline constexpr tAttributeID kPrimaryAddress{10892};
inline constexpr tAttributeID kSecondaryAddress{10893};
inline constexpr tAttributeID kMacAddress{12200};

}  // namespace nQZMorwen100::nStorageAttribute
