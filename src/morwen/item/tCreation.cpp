#include "morwen/item/tCreation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "expkit/com/HResultException.h"
#include "morwen/driver/QuentaException.h"
#include "morwen/driver/RefusalException.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/Tags.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/link/NetworkInterfaces.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using nQZKVQ100::tStorageSandbox;
using tPurpose = tNewItemRequest::tPurpose;

namespace {

constexpr std::uint32_t kSandboxFlags = 0;
constexpr std::uint32_t kSandboxWriterPolicy = 1;

/// An object's GUID may change when it is saved or synchronised. Its name does not.
struct tLastingName {
    tLastingName(const tReader& reader, const tSSGUID& object) {
        checked([&](tStatus2& status) {
            storageClass = reader.getStorageClassForObject(object, status);
            name = reader.getName(object, status);
        });
    }

    tSSGUID find(const tReader& reader) const {
        return checked(
            [&](tStatus2& status) { return reader.getObjectGUIDFromName(storageClass, name, status); });
    }

    tStorageClass storageClass{};
    std::wstring name;
};

/// The object has been stored, so the creation has succeeded: an object that cannot be found at once is
/// looked for once more, and only if that fails too does the creation answer a failure.
tSSGUID findStored(iStorageSession* session, const tLastingName& name) {
    try {
        return name.find(openReader(session));
    } catch (const nStatus::QuentaException&) {
    } catch (const std::bad_alloc&) {
    }
    return name.find(openReader(session));
}

/// What a validation may apply. The other writable properties reach a device, another system or the real
/// storage, whatever the session.
bool isAppliedInTheSandbox(std::uint32_t tag) {
    return touches({tag}, nTag::kName, nTag::kParentName, nTag::kSlot, nTag::kYarvoCables,
                   nTag::kAccessorySetting, nTag::kAccessoryValues);
}

template <const auto& kProperty>
bool isOf(std::uint32_t tag) noexcept {
    return kProperty.covers(tag);
}

template <const auto&... kTags>
bool isExactly(std::uint32_t tag) noexcept {
    return ((tag == kTags.id) || ...);
}

/// Offered by every device item, whatever its product, and by no accessory.
constexpr std::uint32_t kEveryDevice = nTag::kSupportsExternalCalibration.id;

/// A setting that its part applies through a call that finds the device in the storage, where a new object is
/// not yet. An item concerns itself with it if it offers `offeredWith`; whether the item would take it once
/// stored is for its part to say then.
struct tStoredItemSetting {
    std::wstring_view name;
    std::uint32_t offeredWith;
    bool (*isPartOf)(std::uint32_t tag) noexcept;
    /// A simulated item never takes it, stored or not. Its part refuses it in a new item with the answer that
    /// it gives a stored one.
    bool isRefusedBySimulatedItem = false;
};

constexpr std::array kStoredItemSettings{
    tStoredItemSetting{L"digital power-up states", nTag::kDigitalPowerUp.count.id,
                       isOf<nTag::kDigitalPowerUp>},
    tStoredItemSetting{L"logic family", nTag::kLogicFamily.id, isOf<nTag::kLogicFamily>},
    tStoredItemSetting{L"pull-up and pull-down settings", nTag::kPullUpPullDown.count.id,
                       isOf<nTag::kPullUpPullDown>},
    tStoredItemSetting{L"analog-output power-up states", nTag::kAnalogPowerUp.count.id,
                       isOf<nTag::kAnalogPowerUp>},
    tStoredItemSetting{L"powered-sensor settings", nTag::kPoweredSensors.count.id,
                       isOf<nTag::kPoweredSensors>},
    tStoredItemSetting{L"external-calibration date", nTag::kExternalCalibrationDate.id,
                       isOf<nTag::kExternalCalibrationDate>},
    tStoredItemSetting{L"external-calibration due date", nTag::kExternalCalibrationDueDate.id,
                       isOf<nTag::kExternalCalibrationDueDate>},
    // The calibration part checks a password, and the object part sends a reservation command, whatever the
    // product.
    tStoredItemSetting{L"external-calibration password", kEveryDevice,
                       isExactly<nTag::kCalibrationPassword, nTag::kNewCalibrationPassword>},
    tStoredItemSetting{L"reservation", kEveryDevice, isExactly<nTag::kReservationCommand>},
    tStoredItemSetting{L"network settings", nTag::kHasLiveSettings.id, nDeviceQueries::isSettableNetworkTag,
                       true},
};

/// Refuses the first setting in `tags` that `item` concerns itself with and that no new item can take.
/// `isSimulated` asks the storage, and only when it matters.
void refuseStoredItemSettings(const expkit::Item& item, const TagVector& tags, const auto& isSimulated) {
    for (const tStoredItemSetting& setting : kStoredItemSettings) {
        if (item.getTagKind(setting.offeredWith) == expkit::Mode::kNotOffered) continue;
        if (std::ranges::none_of(tags, setting.isPartOf)) continue;
        if (setting.isRefusedBySimulatedItem && isSimulated()) continue;
        const std::wstring text =
            L"The request that creates an item cannot carry the " + std::wstring(setting.name) + L".";
        throw RefusalException(QVSYS_E_VALIDATION_VALUE, text);
    }
}

}  // namespace

tCreation::tCreation(const ItemContext& context, const tNewItemRequest& request)
    : context_(context),
      request_(request),
      sandbox_(checked([&](tStatus2& status) {
          return tStorageSandbox(context.session, nStorageClass::kSupportedStorageClasses, kSandboxFlags,
                                 kSandboxWriterPolicy, status);
      })),
      sandboxContext_{
          checked([&](tStatus2& status) { return sandbox_.getActualSandboxStorageSessionPtr(status); }),
          context.strings} {}

bool tCreation::readSimulated() const {
    const auto simulated = request_.bag.getOptional(nTag::kIsSimulated);
    if (simulated) request_.handled.insert(nTag::kIsSimulated.id);
    return simulated.value_or(false);
}

tSSGUID tCreation::createModule(tWriter& writer, const tSSGUID& productClass, RaiseSite doesNotFit) const {
    const tSSGUID named = toStorageGuid(qz::cpx::wstringToGuid(request_.bag.get(nTag::kParentName)));
    const tSSGUID carrier = checked(
        [&](tStatus2& status) { return sandbox_.getMatchingObjectGUIDFromInMemoryStorage(named, status); });
    const std::int32_t slot = request_.bag.get(nTag::kSlot);
    request_.handled.insert({nTag::kParentName.id, nTag::kSlot.id});

    const tSSGUID object = checked([&](tStatus2& status) {
        return nQZKVQ100::nStorageSessionMultiClass::createModuleProduct(writer, productClass, carrier, slot,
                                                                         status);
    });
    if (object == kNullGuid) throw expkit::ValidationValueException(doesNotFit);
    return object;
}

tSSGUID tCreation::save(tWriter& writer, const tSSGUID& object, RaiseSite notServed) const {
    const tLastingName name(writer, object);
    saveWrites(writer, context_, request_.message);
    const tSSGUID saved = name.find(writer);
    if (!nDeviceQueries::isServed(writer, saved, tIgnoredStatus()))
        throw expkit::ValidationValueException(notServed);
    return saved;
}

void tCreation::configure(expkit::Item& item, const tSSGUID& object) const {
    // Everything in the bag describes the new item, whether or not it is marked as modified.
    const PropertyBagHandle bag = inSandbox(request_.bag);
    TagVector tags = bag.tags();
    item.refreshIfStale();
    refuseStoredItemSettings(item, tags,
                             [&] { return nDeviceQueries::isSimulated(sandboxContext_.session, object); });
    item.validateProperties(bag, tags, request_.handled, request_.message);

    if (request_.purpose == tPurpose::kValidate) std::erase_if(tags, std::not_fn(isAppliedInTheSandbox));
    bool applyFlag = false;
    item.applyProperties(bag, tags, applyFlag, request_.message);
}

PropertyBagHandle tCreation::inSandbox(const PropertyBagHandle& bag) const {
    PropertyBagHandle mapped = bag.clone();
    // Either tag may also hold a name, such as that of a PXI chassis, or nothing.
    const auto mapObject = [&](expkit::Tag<std::wstring> tag) {
        const std::optional<std::wstring> text = mapped.getOptional(tag);
        const tSSGUID named = text ? toStorageGuid(qz::cpx::wstringToGuid(*text)) : kNullGuid;
        if (named == kNullGuid) return;
        const auto copy = attempt([&](tStatus2& status) {
            return sandbox_.getMatchingObjectGUIDFromInMemoryStorage(named, status);
        });
        if (copy) mapped.set(tag, toItemId(*copy));
    };
    mapObject(nTag::kParentName);
    mapObject(nTag::kYarvoCables.tagOf(&tYARVOCableLink::cable));
    return mapped;
}

tNewItem tCreation::finish(const std::vector<tSSGUID>& sources, const tSSGUID& productClass) {
    if (request_.purpose == tPurpose::kValidate) {
        tStatus2 reason;
        checked([&](tStatus2& status) { sandbox_.isInIllegalStateForSource(sources, reason, status); });
        nStatus::tStatusHolder::checkAndThrow(reason, context_.strings, &request_.message);
        return {};
    }
    tLastingName name(openReader(sandboxContext_.session), sources.front());
    checked(context_.strings, &request_.message,
            [&](tStatus2& status) { sandbox_.synchronize(sources, status); });
    const tSSGUID stored = findStored(context_.session, name);
    return {stored, std::move(name.name), productClass};
}

}  // namespace nQZMorwen100
