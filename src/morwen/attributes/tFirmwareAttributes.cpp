#include "morwen/attributes/tFirmwareAttributes.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"

namespace nQZMorwen100 {

namespace {

constexpr RaiseSite kSettingNotReadable{"tFirmwareAttributes", 196};

constexpr std::uint32_t kSettingOff = 1;
constexpr std::uint32_t kSettingOn = 2;

constexpr auto kEntryTag = std::get<0>(nTag::kFirmwareEntries.fields).tag;

/// A device that does not support the setting has it off.
std::uint32_t readSetting(nQZWQJ100::iDeviceClient* client, tStatus2& status) {
    return nDeviceQueries::getDeviceBoolAttribute12225(client, status) ? kSettingOn : kSettingOff;
}

template <class Container>
std::optional<Container> unlessEmpty(Container value) {
    return value.empty() ? std::nullopt : std::optional(std::move(value));
}

}  // namespace

void tFirmwareAttributes::refresh() {
    if (isSimulated_) return;
    const std::scoped_lock device(subject_.device.lock);
    tStatus2 status;
    const bool offered = nDeviceQueries::queryDeviceInterface<nQZWQJ100::iDeviceFirmwareManager2>(
                             subject_.device.client.get(), status) != nullptr;
    if (noteFailedRead(subject_, status)) return;
    const std::scoped_lock guard(lock_);
    managerOffered_.set(offered);
}

void tFirmwareAttributes::registerTags(TagKindMap& registry) const {
    expkit::PropertyGroup(managerOffered_, version_).registerTags(registry);
    if (!isManagerOffered()) return;
    expkit::PropertyGroup(setting_, choices_, fileFilter_, entries_).registerTags(registry);
}

void tFirmwareAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    const std::scoped_lock guard(lock_);
    expkit::PropertyGroup(version_, managerOffered_, setting_, choices_).addToBag(bag);
    if (managerOffered_.value()) fileFilter_.addToBag(bag);
    entries_.addToBag(bag);
}

bool tFirmwareAttributes::update(const TagVector& request) {
    if (!touches(request, nTag::kFirmwareVersion, kEntryTag, nTag::kFirmwareSetting)) return false;

    std::wstring version;
    std::optional<std::uint32_t> setting;
    std::optional<std::uint32_t> choices;
    std::vector<std::wstring> entries;
    const bool offered = isManagerOffered();
    {
        const std::scoped_lock device(subject_.device.lock);
        auto* const client = subject_.device.client.get();
        version = nDeviceQueries::getDeviceStringAttribute12224(client);
        if (offered) {
            tStatus2 status;
            setting = readSetting(client, status);
            choices = status.code == nStatus::kAttributeNotSupported ? kSettingOff : kSettingOff | kSettingOn;
            entries = nDeviceQueries::getDeviceStringVectorAttribute12427(client);
        }
    }

    const std::scoped_lock guard(lock_);
    bool changed = version_.set(unlessEmpty(std::move(version)));
    changed |= setting_.set(setting);
    changed |= choices_.set(choices);
    changed |= entries_.set(unlessEmpty(std::move(entries)));
    return changed;
}

void tFirmwareAttributes::validate(const PropertyBagHandle& /*bag*/, const TagVector& request,
                                   TagSet& handled, std::wstring& /*message*/) const {
    if (!holds(request, nTag::kFirmwareSetting) || !isManagerOffered()) return;
    setting_.collectExportTags(handled);

    const std::scoped_lock device(subject_.device.lock);
    tStatus2 status;
    readSetting(subject_.device.client.get(), status);
    if (status.isFatal()) throw expkit::ValidationValueException(kSettingNotReadable);
}

bool tFirmwareAttributes::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                                std::wstring& message) {
    if (!holds(request, nTag::kFirmwareSetting)) return false;
    const std::uint32_t wanted = bag.get(nTag::kFirmwareSetting);

    // Only the device itself can say that the write is needless: our copy may be unread or out of date.
    const std::scoped_lock device(subject_.device.lock);
    auto* const client = subject_.device.client.get();
    tStatus2 read;
    const std::uint32_t current = readSetting(client, read);
    const bool lacksSetting = client && read.code == nStatus::kAttributeNotSupported;
    const bool writes = current != wanted || (read.isFatal() && !lacksSetting);
    if (writes) {
        checked(subject_.context.strings, &message, [&](tStatus2& status) {
            nDeviceQueries::setDeviceAttribute12225(client, wanted == kSettingOn ? 1 : 0, status);
        });
    }
    const std::scoped_lock guard(lock_);
    setting_.set(wanted);
    return writes;
}

bool tFirmwareAttributes::isManagerOffered() const {
    const std::scoped_lock guard(lock_);
    return managerOffered_.value();
}

}  // namespace nQZMorwen100
