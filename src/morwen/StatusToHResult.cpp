/*
 * Turns a driver status into an HRESULT by a linear search through a constant table, and hands
 * back the caller's default when no row matches. Several statuses share one result, so an HRESULT
 * does not tell which status it came from.
 */
#include "morwen/StatusToHResult.h"

#include <algorithm>
#include <array>

#include "morwen/driver/StatusCodes.h"
#include "qzcfghub/Results.h"

namespace nQZMorwen100 {
namespace {

using namespace nStatus;

struct tTranslation {
    std::int32_t status;
    HRESULT result;
};

// The search stops at the first match, so a second row for the same status would have no effect.
constexpr auto kTranslations = std::to_array<tTranslation>({
    {kFirmwareUpToDate, S_FALSE},  // An error to the driver, but to the user there is just nothing to do.
    {kFirmwareImageOlder, QVSYS_E_FIRMWARE_IMAGE_OLDER},
    {kFirmwareWrongState, QVSYS_E_FIRMWARE_STATE},
    {kFirmwareBusy, QVSYS_E_FIRMWARE_STATE},
    {kFirmwareUpdateFailed, QVSYS_E_FIRMWARE_STATE},
    {kFirmwareSessionInvalid, E_INVALIDARG},
    {kFirmwareImageCorrupt, QVSYS_E_FIRMWARE_IMAGE_CORRUPT},
    {kFirmwareImageMismatch, QVSYS_E_FIRMWARE_IMAGE_MISMATCH},
    {kFirmwareImageEmpty, E_POINTER},
    {kFirmwareDeviceSimulated, QVSYS_E_ITEM_SIMULATED},
    {kObjectNotFound, QVSYS_E_ITEM_NOT_EXIST},
    {kNoSuchSlot, QVSYS_E_VALIDATION_VALUE},
    {kSlotTaken, QVSYS_E_VALIDATION_VALUE},
    {kPasswordIncorrect, QVSYS_E_PASSWORD_INVALID},
    {kNameInUse, QVSYS_E_NAME_IN_USE},
    {kNameHasOuterBlank, QVSYS_E_NAME_INVALID},
    {kNameHasBadCharacter, QVSYS_E_NAME_INVALID},
    {kNameEmpty, QVSYS_E_NAME_INVALID},
    {kNameHasBadStart, QVSYS_E_NAME_INVALID},
    {kDeviceUnreachable, QVSYS_E_ITEM_NOT_PRESENT},
    {kDeviceRemoved, QVSYS_E_ITEM_NOT_PRESENT},
    {kNotSupported, E_NOTIMPL},
});

}  // namespace

HRESULT statusToHResult(std::int32_t status, HRESULT byDefault) noexcept {
    // With E_FAIL as the default, kSlotTaken gives QVSYS_E_VALIDATION_VALUE and an unlisted status
    // gives E_FAIL.
    const auto* found = std::ranges::find(kTranslations, status, &tTranslation::status);
    return found != kTranslations.end() ? found->result : byDefault;
}

}  // namespace nQZMorwen100
