// The status codes, storage classes and attributes to which the stand-in driver gives a meaning.
#pragma once

#include <cstdint>

#include "qzqtafu/Types.h"

namespace standin {

using nQZQTAA100::tAttributeID;
using nQZQTAA100::tStorageClass;
using nQZTRQ100::tStatus2;

namespace statuses {

inline constexpr std::int32_t kNoValue = -50103;
inline constexpr std::int32_t kInternalFault = -50150;
inline constexpr std::int32_t kOutOfMemory = -50352;
inline constexpr std::int32_t kUnreachable = -88705;
inline constexpr std::int32_t kNoSuchInterface = -89000;
inline constexpr std::int32_t kWrongPassword = -200110;
inline constexpr std::int32_t kNoSuchAttribute = -200197;
inline constexpr std::int32_t kNameHasBadCharacter = -200552;
inline constexpr std::int32_t kNameBeginsWithUnderscore = -200553;
inline constexpr std::int32_t kNameIsEmpty = -200554;
inline constexpr std::int32_t kNameHasOuterBlank = -200555;
inline constexpr std::int32_t kNullPointer = -200604;
inline constexpr std::int32_t kAbsent = -201003;
inline constexpr std::int32_t kNameTaken = -201028;
inline constexpr std::int32_t kNoSuchSlot = -201233;
inline constexpr std::int32_t kWrongType = -201266;
inline constexpr std::int32_t kReservedByAnother = -201420;
inline constexpr std::int32_t kInvalidArgument = -201488;
inline constexpr std::int32_t kPresentCannotBeDeleted = -223802;
inline constexpr std::int32_t kNoSuchObject = -225500;
inline constexpr std::int32_t kNoDeviceClient = -229823;
inline constexpr std::int32_t kSlotTaken = -200109;
inline constexpr std::int32_t kUnavailable = -229900;
inline constexpr std::int32_t kWouldDeadlock = -229901;
inline constexpr std::int32_t kNotOpen = -229902;
inline constexpr std::int32_t kNamesMissingDevice = -229903;
inline constexpr std::int32_t kCableMixesSimulation = -229904;

}  // namespace statuses

namespace classes {

inline constexpr tStorageClass kChannel{14795};
inline constexpr tStorageClass kTask{14796};
inline constexpr tStorageClass kDevice{14798};
inline constexpr tStorageClass kCable{14801};
inline constexpr tStorageClass kMerxChassis{14802};
inline constexpr tStorageClass kMerxModule{14803};
inline constexpr tStorageClass kAccessory{14804};
inline constexpr tStorageClass kQubCarrier{14805};
inline constexpr tStorageClass kQubModule{14806};
inline constexpr tStorageClass kAdapter{14807};
inline constexpr tStorageClass kChassis{14810};
inline constexpr tStorageClass kModule{14811};
inline constexpr tStorageClass kRelvaneCarrier{15867};
inline constexpr tStorageClass kRelvaneCard{15868};
inline constexpr tStorageClass kRelvaneDevice{15869};
inline constexpr tStorageClass kOstrelDevice{16149};
inline constexpr tStorageClass kOstrelBank{16150};

}  // namespace classes

/// Attributes of a product.
namespace capabilities {

inline constexpr tAttributeID kBus{8998};
inline constexpr tAttributeID kProductType{10690};
inline constexpr tAttributeID kConnectors{10836};
inline constexpr tAttributeID kQubSlots{10845};
inline constexpr tAttributeID kModuleSlots{10847};
inline constexpr tAttributeID kMerxSlots{10853};
inline constexpr tAttributeID kCategory{10865};
inline constexpr tAttributeID kRelvaneSlots{12112};
inline constexpr tAttributeID kVendorNumber{12262};
inline constexpr tAttributeID kCarries{12631};
inline constexpr tAttributeID kOstrelSlots{12658};

// Values of kBus and kCarries.
inline constexpr std::int32_t kNoBus = 12588;
inline constexpr std::int32_t kNetworkBus = 14828;
inline constexpr std::int32_t kVamoBus = 16143;

}  // namespace capabilities

/// Attributes of a stored object.
namespace attributes {

inline constexpr tAttributeID kNone{0};
inline constexpr tAttributeID kPxiChassis{9001};
inline constexpr tAttributeID kPxiSlot{9002};
inline constexpr tAttributeID kChannelDevice{9500};
inline constexpr tAttributeID kMerxSlot{9509};
inline constexpr tAttributeID kQubSlot{9525};
inline constexpr tAttributeID kMerxConnection{9529};
inline constexpr tAttributeID kQubConnection{9535};
inline constexpr tAttributeID kAccessoryProduct{9537};
inline constexpr tAttributeID kAccessoryConnection{9539};
inline constexpr tAttributeID kAccessoryPosition{9540};
inline constexpr tAttributeID kCableDevices{9543};
inline constexpr tAttributeID kAdapterConnection{9548};
inline constexpr tAttributeID kAdapterPosition{9557};
inline constexpr tAttributeID kQubPosition{9558};
inline constexpr tAttributeID kModuleSlot{10680};
inline constexpr tAttributeID kRelvaneDeviceSlot{12121};
inline constexpr tAttributeID kRelvaneCardSlot{12122};
inline constexpr tAttributeID kOstrelSlot{12656};

}  // namespace attributes

}  // namespace standin
