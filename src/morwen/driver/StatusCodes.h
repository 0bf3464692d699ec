// The driver's status codes that the expert raises, tests for or translates.
#pragma once

#include <cstdint>

namespace nQZMorwen100::nStatus {

// The platform.
inline constexpr std::int32_t kNullPointer = -50004;
inline constexpr std::int32_t kUnknownHandle = -50020;
inline constexpr std::int32_t kNoValueAvailable = -50103;
inline constexpr std::int32_t kNotFound = -50104;  ///< Such as a property that a device's node lacks.
inline constexpr std::int32_t kInternalError = -50150;
inline constexpr std::int32_t kNotSupported = -50256;
inline constexpr std::int32_t kOutOfMemory = -50352;
inline constexpr std::int32_t kDeviceRemoved = -88705;
inline constexpr std::int32_t kInterfaceMissing = -89000;

// The storage.
inline constexpr std::int32_t kSlotTaken = -200109;
inline constexpr std::int32_t kPasswordIncorrect = -200110;
inline constexpr std::int32_t kNameHasBadStart = -200552;
inline constexpr std::int32_t kNameEmpty = -200553;
inline constexpr std::int32_t kNameHasBadCharacter = -200554;
inline constexpr std::int32_t kNameHasOuterBlank = -200555;
inline constexpr std::int32_t kNameInUse = -201028;
inline constexpr std::int32_t kNoSuchSlot = -201233;
inline constexpr std::int32_t kWrongAttributeType = -201266;
inline constexpr std::int32_t kPresentObjectNotDeletable = -223802;
inline constexpr std::int32_t kObjectNotFound = -225500;
inline constexpr std::int32_t kObjectNotServed = -229962;

// Devices.
inline constexpr std::int32_t kAttributeNotSupported = -200197;
inline constexpr std::int32_t kDeviceNotInTree = -200220;
inline constexpr std::int32_t kDeviceUnreachable = -201003;
inline constexpr std::int32_t kReservationRefused = -201420;
inline constexpr std::int32_t kDateOutOfRange = -201499;
inline constexpr std::int32_t kNoDeviceClient = -229823;  ///< The product has none, which is no failure.

// Firmware.
inline constexpr std::int32_t kFirmwareImageEmpty = -200604;
inline constexpr std::int32_t kFirmwareUpdateFailed = -201377;
inline constexpr std::int32_t kFirmwareImageMismatch = -201378;
inline constexpr std::int32_t kFirmwareImageCorrupt = -201418;
inline constexpr std::int32_t kFirmwareBusy = -201487;
inline constexpr std::int32_t kFirmwareSessionInvalid = -201488;
inline constexpr std::int32_t kFirmwareWrongState = -201489;
inline constexpr std::int32_t kFirmwareImageOlder = -201490;
inline constexpr std::int32_t kFirmwareUpToDate = -201491;
inline constexpr std::int32_t kFirmwareDeviceSimulated = -201492;

}  // namespace nQZMorwen100::nStatus
