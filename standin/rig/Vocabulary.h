// The names by which rig files call the numbered attributes, and the type of each.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace standin::rig {

/// In the order of the alternatives of Value.
enum class Type { kBool = 1, kI32, kU32, kF64, kText, kI32List, kF64List, kTextList };

struct Term {
    std::string_view name;
    std::uint32_t number;
    Type type;
};

using Vocabulary = std::span<const Term>;
using enum Type;

inline constexpr auto kCapabilityTerms = std::to_array<Term>({
    {"bus", 8998, kI32},
    {"productType", 10690, kText},
    {"connectorKind", 10692, kText},
    {"productFamily", 10696, kI32},
    {"testPanels", 10825, kTextList},
    {"connectors", 10836, kTextList},
    {"connectorKinds", 10837, kTextList},
    {"hasSwitch", 10838, kU32},
    {"qubSlots", 10845, kU32},
    {"cable", 10846, kI32},
    {"moduleSlots", 10847, kU32},
    {"merxSlots", 10853, kU32},
    {"category", 10865, kI32},
    {"gainChoices", 10870, kF64List},
    {"relvaneSlots", 12112, kU32},
    {"selfCalibration", 12114, kBool},
    {"externalCalibration", 12115, kBool},
    {"reset", 12133, kBool},
    {"selfTest", 12134, kBool},
    {"pullLines", 12206, kText},
    {"modelCode", 12232, kU32},
    {"vendor", 12261, kText},
    {"vendorNumber", 12262, kU32},
    {"productText", 12297, kI32},
    {"helpTopic", 12298, kText},
    {"pinout", 12302, kText},
    {"calibration", 12311, kBool},
    {"powerUpOutputs", 12368, kText},
    {"routingLibrary", 12398, kText},
    {"routing", 12422, kI32},
    {"slotWidth", 12496, kU32},
    {"slotKinds", 12497, kU32},
    {"triggerSource", 12498, kBool},
    {"triggerSink", 12499, kBool},
    {"calibrationWriteable", 12534, kBool},
    {"digitalPowerUp", 12536, kBool},
    {"leds", 12547, kBool},
    {"calibrationText", 12588, kBool},
    {"carries", 12631, kI32},
    {"moduleKind", 12633, kU32},
    {"revisionCode", 12634, kU32},
    {"ostrelSlots", 12658, kU32},
    {"poweredSensors", 12667, kBool},
});

inline constexpr auto kStoredTerms = std::to_array<Term>({
    {"busNumber", 8999, kU32},
    {"deviceNumber", 9000, kU32},
    {"pxiChassis", 9001, kU32},
    {"pxiSlot", 9002, kU32},
    {"channelDevice", 9500, kText},
    {"merxSlot", 9509, kU32},
    {"qubSlot", 9525, kU32},
    {"merxConnection", 9529, kText},
    {"merxMode", 9531, kI32},
    {"qubConnection", 9535, kText},
    {"accessoryProduct", 9537, kText},
    {"accessoryConnection", 9539, kText},
    {"accessoryPosition", 9540, kU32},
    {"switchedOn", 9541, kU32},
    {"gains", 9542, kF64List},
    {"cableDevices", 9543, kTextList},
    {"adapterConnection", 9548, kText},
    {"adapterPosition", 9557, kU32},
    {"qubPosition", 9558, kU32},
    {"moduleSlot", 10680, kU32},
    {"hostName", 10891, kText},
    {"address", 10892, kText},
    {"secondAddress", 10893, kText},
    {"relvaneDeviceSlot", 12121, kU32},
    {"relvaneCardSlot", 12122, kU32},
    {"macAddress", 12200, kText},
    {"keepReserved", 12228, kBool},
    {"ready", 12360, kBool},
    {"ostrelSlot", 12656, kU32},
});

inline constexpr auto kDeviceTerms = std::to_array<Term>({
    {"serialNumber", 1586, kU32},
    {"busNumber", 8999, kU32},
    {"deviceNumber", 9000, kU32},
    {"functionNumber", 12116, kU32},
    {"usbInterface", 12117, kU32},
    {"cardSerialNumber", 12125, kU32},
    {"accessorySerialNumber", 12163, kU32},
    {"firmwareVersion", 12224, kText},
    {"firmwareLocked", 12225, kU32},
    {"firmwareImages", 12427, kTextList},
    {"routingName", 12473, kText},
    {"partNumber", 12495, kText},
    {"calibrationText", 12587, kText},
    {"powerLevel", 12652, kF64},
    {"powered", 12653, kU32},
    {"powerKind", 12654, kI32},
    {"powerKinds", 12665, kI32List},
    {"powerRanges", 12666, kF64List},
});

inline constexpr auto kRemoteTerms = std::to_array<Term>({
    {"interfaceName", 0x101D000, kText},
    {"hostName", 0x101F000, kText},
    {"domain", 0x103C000, kText},
    {"comment", 0x103D000, kText},
    {"mode", 0xD102000, kU32},
    {"modes", 0xD103000, kU32},
    {"macAddress", 0xD104000, kText},
    {"addressing", 0xD105000, kU32},
    {"addressings", 0xD106000, kU32},
    {"address", 0xD107000, kText},
    {"subnetMask", 0xD109000, kText},
    {"gateway", 0xD10A000, kText},
    {"nameServer", 0xD10B000, kText},
    {"wantedSpeed", 0xD10F000, kU32},
    {"speeds", 0xD110000, kU32},
    {"speed", 0xD111000, kU32},
    {"packetDetection", 0xD117000, kU32},
    {"variant", 0xD12C000, kU32},
    {"networkName", 0xD137000, kText},
    {"signalQuality", 0xD148000, kU32},
});

/// The values of the capabilities "bus" and "carries".
inline constexpr auto kBusNames = std::to_array<std::pair<std::string_view, std::int32_t>>({
    {"pci", 12582},
    {"pxi", 12583},
    {"merx", 12584},
    {"builtIn", 12585},
    {"usb", 12586},
    {"pciExpress", 13612},
    {"vedo", 14637},
    {"pxiExpress", 14706},
    {"qub", 14707},
    {"network", 14828},
    {"relvane", 15870},
    {"accessory", 15874},
    {"vamo", 16143},
    {"ostrel", 16148},
});

}  // namespace standin::rig
