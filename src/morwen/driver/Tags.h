// Every property that an item can publish or accept: its tag, its type, its mode and its meaning.
//
// A static property is read when the item refreshes. A dynamic one is read again each time it is requested
// by its tag, and holds its last value in between. A property is read-only unless it says otherwise.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "expkit/propbag/Tag.h"
#include "morwen/driver/ListEntries.h"
#include "qz/cpx/AbsTime.h"

namespace nQZMorwen100::nTag {

using expkit::Elements, expkit::Field, expkit::FieldUse, expkit::ListTag, expkit::Tag;
using qz::cpx::AbsTime;

// The expert. Static, and the same for every item.
inline constexpr Tag<std::int32_t> kExpertCount{0x101C000};     ///< Always 1.
inline constexpr Tag<std::wstring> kExpertName{0x101E000};      ///< "quenta".
inline constexpr Tag<std::uint32_t> kExpertVersion{0x1037000};  ///< Always 0x120005.
inline constexpr Tag<std::int32_t> kExpertPriority{0x102A000};  ///< Always 200.

// The product, from its capability tables. Static.
inline constexpr Tag<GUID> kProductClass{0x2001000};            ///< Also names the product of a new item.
inline constexpr Tag<bool> kIsDevice{0x1001000};                ///< The category is in group B.
inline constexpr Tag<bool> kIsChassis{0x1028000};               ///< The category is in group A.
inline constexpr Tag<std::uint32_t> kVendorNumber{0x1003000};   ///< The maker's number.
inline constexpr Tag<std::wstring> kVendorName{0x1004000};      ///< "Halvern" unless the class names another.
inline constexpr Tag<bool> kIsHalvernProduct{0x1008000};        ///< The vendor name is exactly "Halvern".
inline constexpr Tag<std::uint32_t> kProductNumber{0x1005000};  ///< From the storage object.
inline constexpr Tag<std::wstring> kProductName{0x1006000};     ///< Begins with "QZ"; may be localised.

// Capabilities of the product whose meaning is the driver's. Static.
inline constexpr Tag<std::uint32_t> kProductFlag1{0x1086000};    ///< 0 or 1; by default 1.
inline constexpr Tag<std::uint32_t> kProductFlag2{0x1085000};    ///< 0 or 1; by default 1.
inline constexpr Tag<bool> kProductFlag3{0x1000B000};            ///< By default false.
inline constexpr Tag<bool> kProductFlag4{0x1000C000};            ///< By default false.
inline constexpr Tag<std::wstring> kProductText{0x2008000};      ///< By default empty.
inline constexpr Tag<bool> kHasProductList{0x2006000};           ///< The class has such a list.
inline constexpr Tag<bool> kHasProductNote{0x2007000};           ///< The class has such a note.
inline constexpr Tag<std::uint32_t> kProductCode{0x10A1000};     ///< Not offered when 0.
inline constexpr Tag<std::uint32_t> kProductVariant{0x103E000};  ///< Offered, but left out when 0.
inline constexpr Tag<std::int32_t> kProductLevel{0x2025000};     ///< By default 0.

// The storage object. Static unless noted.
inline constexpr Tag<GUID> kObjectGuid{0x1022000};          ///< Its GUID.
inline constexpr Tag<std::wstring> kItemId{0x101D000};      ///< That GUID as text: the item's identifier.
inline constexpr Tag<std::wstring> kName{0x101F000};        ///< The user's name for it. Writable.
inline constexpr Tag<bool> kIsSimulated{0x1009000};         ///< Also asks for a simulated new item.
inline constexpr Tag<bool> kCategoryFlag{0x1054000};        ///< The name is the user's to choose and export.
inline constexpr Tag<bool> kIsDeletable{0x1072000};         ///< It may be deleted now.
inline constexpr Tag<std::wstring> kStatusText{0x200C000};  ///< Why it cannot be used; localised.
inline constexpr Tag<std::uint32_t> kStatusSeverity{0x200D000};  ///< 0 none, 2 a warning, 3 an error.
/// 1 present, 0 absent or unreachable, -2 not ready yet, -1 unknown. Dynamic for a network device.
inline constexpr Tag<std::int32_t> kPresence{0x1024000};

// The reservation of a real network device.
inline constexpr Tag<std::int32_t> kReachability{0x2012000};  ///< Dynamic. 1, 0, or -1 when unknown.
/// Dynamic. 7000 ours, 7001 free, 7002 another host's, 0 unknown. Writing 7000 records the wish to keep it.
inline constexpr Tag<std::uint32_t> kReservationStatus{0x2013000};
/// Static, and only written: 0 releases, 2 takes the device over, anything else reserves it.
inline constexpr Tag<std::uint32_t> kReservationCommand{0x2026000};

// The device.
inline constexpr Tag<std::wstring> kSerialNumber{0x1007000};  ///< Static. Eight hexadecimal digits, or empty.
inline constexpr Tag<std::wstring> kIdentityText{0x1075000};  ///< Static. As the device gives it.
/// Dynamic. Temperatures are measured only when one of them is requested.
inline constexpr ListTag kTemperatureSensors{
    Tag<std::int32_t>{0x1064000},
    Field{0x1065000, &tTempSensorEntry::name},
    Field{0x102E000, &tTempSensorEntry::temperature},
    Field{0x1066000, &tTempSensorEntry::auxValue1},
    Field{0x1067000, &tTempSensorEntry::auxValue2},
    Field{0x1089000, &tTempSensorEntry::reservedValue},
};
/// Dynamic and writable. An LED is named by its type and number; a write may leave the names out.
inline constexpr ListTag kLeds{
    Tag<std::int32_t>{0x107B000},
    Field{0x107C000, &tLedEntry::name, FieldUse::kOptional},
    Field{0x107D000, &tLedEntry::state},
};
inline constexpr Tag<std::wstring> kRoutingLibrary{0x16002000};  ///< Static. It routes the signals.
inline constexpr Tag<std::wstring> kRoutingName{0x16003000};     ///< Static. Its name in that library.

// What calibration the product supports. Static.
inline constexpr Tag<bool> kSupportsSelfCalibration{0x1010000};
inline constexpr Tag<bool> kSupportsExternalCalibration{0x1014000};
inline constexpr Tag<bool> kSupportsCalibration{0x1020000};      ///< Either of the two.
inline constexpr Tag<bool> kExternalCalibrationFlag{0x106B000};  ///< The driver's; false when simulated.

// Its last calibrations. Dynamic; a date that cannot be read is the zero time.
inline constexpr Tag<AbsTime> kSelfCalibrationDate{0x1011000};
inline constexpr Tag<double> kSelfCalibrationTemperature{0x1012000};
inline constexpr Tag<AbsTime> kExternalCalibrationDate{0x1015000};  ///< Writable.
inline constexpr Tag<double> kExternalCalibrationTemperature{0x1016000};
inline constexpr Tag<std::wstring> kExternalCalibrationText{0x102D000};      ///< As the storage keeps it.
inline constexpr Tag<std::int32_t> kExternalCalibrationInterval{0x1069000};  ///< In months; -1 when unknown.
inline constexpr Tag<AbsTime> kExternalCalibrationDueDate{0x1017000};        ///< Writable.
inline constexpr Tag<std::wstring> kDeviceCalibrationText{0x10A0000};        ///< As the device keeps it.

// Only ever written, and never kept.
inline constexpr Tag<std::wstring> kCalibrationPassword{0x106D000};
inline constexpr Tag<std::wstring> kNewCalibrationPassword{0x106E000};

// Firmware. All but the first two are offered only by a device with a firmware manager.
inline constexpr Tag<bool> kSupportsFirmwareUpdate{0x104A000};    ///< Static.
inline constexpr Tag<std::wstring> kFirmwareVersion{0x102F000};   ///< Dynamic.
inline constexpr Tag<std::uint32_t> kFirmwareSetting{0x108D000};  ///< Dynamic and writable. 1 off, 2 on.
/// Dynamic. The settings that it supports, as bits.
inline constexpr Tag<std::uint32_t> kFirmwareSettingChoices{0x108E000};
inline constexpr Tag<std::wstring> kFirmwareFileFilter{0x104B000};  ///< Static. The file names of its images.
/// Dynamic. The firmware that the device lists.
inline constexpr ListTag kFirmwareEntries{Tag<std::int32_t>{0x104C000}, Elements<std::wstring>{0x104D000}};

// The states that outputs take at power-up. The flags are static; the rest is dynamic and writable.
inline constexpr Tag<bool> kHasDigitalPowerUp{0x2017000};
inline constexpr Tag<bool> kHasPullUpPullDown{0x201C000};
inline constexpr Tag<bool> kHasAnalogPowerUp{0x2020000};
inline constexpr Tag<std::int32_t> kLogicFamily{0x201B000};  ///< Of the digital lines.
inline constexpr ListTag kDigitalPowerUp{
    Tag<std::uint32_t>{0x2018000},
    Field{0x2019000, &tDigitalEntry::line},
    Field{0x201A000, &tDigitalEntry::value},
};
inline constexpr ListTag kPullUpPullDown{
    Tag<std::uint32_t>{0x201D000},
    Field{0x201E000, &tDigitalEntry::line},
    Field{0x201F000, &tDigitalEntry::value},
};
inline constexpr ListTag kAnalogPowerUp{
    Tag<std::uint32_t>{0x2021000},
    Field{0x2022000, &tAnalogOutputEntry::channel},
    Field{0x2023000, &tAnalogOutputEntry::value},
    Field{0x2024000, &tAnalogOutputEntry::outputType},
};

// Channels that power their sensors.
inline constexpr Tag<bool> kHasPoweredSensors{0x203C000};  ///< Static.
/// Dynamic. `enabled`, `level` and `kind` are writable.
inline constexpr ListTag kPoweredSensors{
    Tag<std::uint32_t>{0x203D000},
    Field{0x203E000, &tPoweredSensorEntry::name},
    Field{0x203F000, &tPoweredSensorEntry::enabled},
    Field{0x2040000, &tPoweredSensorEntry::rangeLow},
    Field{0x2041000, &tPoweredSensorEntry::rangeHigh},
    Field{0x2042000, &tPoweredSensorEntry::level},
    Field{0x2043000, &tPoweredSensorEntry::kindMask},
    Field{0x2044000, &tPoweredSensorEntry::kind},
};

// An accessory's own values, where its product has them. Static and writable.
inline constexpr Tag<bool> kAccessorySetting{0x2009000};
inline constexpr ListTag kAccessoryValues{Tag<std::uint32_t>{0x200A000}, Elements<double>{0x200B000}};

// Where the item sits. Static. Its parent is the item whose carrier kind and carrier name match these.
inline constexpr Tag<std::uint32_t> kLinkKind{0x1002000};   ///< See tLinkKind.
inline constexpr Tag<std::wstring> kParentName{0x100A000};  ///< Writable for carriers and simulated boards.
inline constexpr Tag<std::int32_t> kSlot{0x100B000};        ///< Likewise; -1 for none.
inline constexpr Tag<std::int32_t> kSlotsUsed{0x1048000};   ///< By a board, or by a switch device's cards.
inline constexpr Tag<std::uint32_t> kVedoModuleKind{0x2045000};  ///< From the module's product.
inline constexpr Tag<std::uint32_t> kVamoFlag1{0x10A2000};       ///< 1 for a module in an embedded chassis.
inline constexpr Tag<std::uint32_t> kVamoFlag2{0x10A3000};       ///< Likewise.
inline constexpr Tag<std::uint32_t> kUsbInterface{0x101B000};    ///< As the device last gave it.

// What the item is for those that sit in it. Static.
inline constexpr Tag<std::uint32_t> kCarrierKind{0x1026000};  ///< See tLinkKind.
/// Its identifier, or an embedded chassis's link name.
inline constexpr Tag<std::wstring> kCarrierName{0x1027000};
inline constexpr Tag<std::int32_t> kSlotCount{0x100C000};  ///< How many places it has.
inline constexpr Tag<std::int32_t> kFirstSlot{0x103B000};  ///< 1 for a chassis, 0 for connectors.

// A PCI or PXI board. Static; 0 or -1 while it is absent or simulated.
inline constexpr Tag<std::uint32_t> kBusNumber{0x1018000};
inline constexpr Tag<std::uint32_t> kDeviceNumber{0x1019000};
inline constexpr Tag<std::uint32_t> kFunctionNumber{0x101A000};
inline constexpr Tag<std::int32_t> kLinkWidth{0x1030000};
inline constexpr Tag<std::int32_t> kMaxLinkWidth{0x1031000};
inline constexpr Tag<std::int32_t> kSlotLinkWidth{0x1079000};      ///< Always -1.
inline constexpr Tag<std::uint32_t> kProductLinkWidth{0x107A000};  ///< From the board's product.
/// One entry, for a board that takes a trigger-bus cable. `cable` is writable.
inline constexpr ListTag kYarvoCables{
    Tag<std::int32_t>{0x1041000},
    Field{0x1042000, &tYARVOCableLink::cableNumber},
    Field{0x1043000, &tYARVOCableLink::cable},
};

// A network device, as the storage records it. Static.
inline constexpr Tag<std::wstring> kMacAddress{0x1033000};  ///< Empty when it is all zeros.
inline constexpr ListTag kAddresses{Tag<std::int32_t>{0x102B000}, Elements<std::wstring>{0x102C000}};
inline constexpr Tag<bool> kHasLiveSettings{0x1034000};    ///< Its own system can be asked.
inline constexpr Tag<bool> kHasLiveInterfaces{0x1071000};  ///< The same.
inline constexpr Tag<bool> kOffersLiveModes{0x1038000};    ///< True; offered only when it can.
/// 0 and 2; offered only when its own system can be asked.
inline constexpr ListTag kLiveModes{Tag<std::int32_t>{0x1039000}, Elements<std::uint32_t>{0x103A000}};
inline constexpr Tag<bool> kNetworkFlag{0x203B000};  ///< Always false.

// A network device, as its own system reports it. Dynamic where that can be asked.
inline constexpr Tag<std::wstring> kHostName{0x1025000};  ///< Writable; otherwise static.
inline constexpr Tag<std::wstring> kSystemText1{0x103C000};
inline constexpr Tag<std::wstring> kSystemText2{0x103D000};  ///< Writable.
/// Writable in value02, value05, text07, text09, text0A, text0B, value17 and value0F.
inline constexpr ListTag kNetworkInterfaces{
    Tag<std::uint32_t>{0x2027000},
    Field{0x2028000, &tNetworkInterfaceRecord::name},
    Field{0x2029000, &tNetworkInterfaceRecord::variant},
    Field{0x202A000, &tNetworkInterfaceRecord::value02},
    Field{0x202B000, &tNetworkInterfaceRecord::value03},
    Field{0x202C000, &tNetworkInterfaceRecord::text04},
    Field{0x202D000, &tNetworkInterfaceRecord::value05},
    Field{0x202E000, &tNetworkInterfaceRecord::value06},
    Field{0x202F000, &tNetworkInterfaceRecord::text07},
    Field{0x2030000, &tNetworkInterfaceRecord::text09},
    Field{0x2031000, &tNetworkInterfaceRecord::text0A},
    Field{0x2032000, &tNetworkInterfaceRecord::text0B},
    Field{0x2033000, &tNetworkInterfaceRecord::value11},
    Field{0x2034000, &tNetworkInterfaceRecord::value17},
    Field{0x2035000, &tNetworkInterfaceRecord::value48},
    Field{0x2036000, &tNetworkInterfaceRecord::text37},
    Field{0x2037000, &tNetworkInterfaceRecord::value0F},
    Field{0x2038000, &tNetworkInterfaceRecord::value10},
    Field{0x2039000, &tNetworkInterfaceRecord::has17},
    Field{0x203A000, &tNetworkInterfaceRecord::has48},
};

}  // namespace nQZMorwen100::nTag
