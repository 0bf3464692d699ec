#include "morwen/attributes/tDeviceAttributes.h"

#include <array>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"
#include "morwen/driver/StatusAdapters.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzqtafu/Calibration.h"

namespace nQZMorwen100 {

using nQZWQJ100::tTempSensorInfo;

namespace {

constexpr RaiseSite kSensorWithoutNumber{"tDeviceAttributes", 40};
constexpr RaiseSite kNoClient{"tDeviceAttributes", 128};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint32_t kNamedSensorKind = 0;

/// Stands for the one temperature that the storage keeps for a device without sensors.
constexpr tTempSensorInfo kStorageSensor{kNamedSensorKind, 1, kNaN, kNaN};

tAttributeID serialNumberAttribute(tStorageClass category) noexcept {
    if (category == nStorageClass::kAccessory) return nDeviceAttribute::kAccessorySerialNumber;
    if (category == nStorageClass::kRelvaneCard) return nDeviceAttribute::kRelvaneCardSerialNumber;
    return nStorageClass::isServed(category) ? nDeviceAttribute::kSerialNumber : nDeviceAttribute::kNone;
}

std::wstring formatSerialNumber(std::uint32_t number) {
    if (number == 0) return {};
    std::array<wchar_t, 9> text{};
    std::swprintf(text.data(), text.size(), L"%08X", number);
    return text.data();
}

double readStorageTemperature(const std::wstring& deviceName, tStatus2& status) {
    nStatus::tStatus2Adapter read(status);
    double temperature = kNaN;
    nQZKVQA100::get223B({}, deviceName, temperature, read.status());
    if (read.status().code != nStatus::kNoValueAvailable) return temperature;
    read.status().clear();
    return kNaN;
}

std::wstring makeSensorName(const tTempSensorInfo& sensor, tStatus2& status) {
    if (sensor.number == 0) setStatus(status, nStatus::kInternalError, kSensorWithoutNumber);
    return (sensor.kind == kNamedSensorKind ? L"TempSensor" : L"") + std::to_wstring(sensor.number);
}

}  // namespace

tDeviceAttributes::tDeviceAttributes(const tItemSubject& subject)
    : subject_(subject), isSimulated_(nDeviceQueries::isSimulated(subject)) {}

void tDeviceAttributes::refresh() {
    const std::scoped_lock device(subject_.device.lock);
    auto* const client = subject_.device.client.get();
    const tAttributeID attribute = serialNumberAttribute(nDeviceQueries::getCategory(subject_));
    setReadAgain(subject_, serialNumber_, [&](tStatus2& status) {
        return formatSerialNumber(nDeviceQueries::getDeviceU32Attribute(subject_.context.session, client,
                                                                        subject_.object, attribute, status));
    });
    setReadAgain(subject_, identityText_, [&](tStatus2& status) {
        return nDeviceQueries::readDeviceText(client, nDeviceAttribute::kIdentityText, status);
    });
}

void tDeviceAttributes::registerTags(TagKindMap& registry) const {
    expkit::PropertyGroup(serialNumber_, identityText_, sensors_).registerTags(registry);
}

void tDeviceAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    const std::scoped_lock guard(lock_);
    expkit::PropertyGroup(serialNumber_, identityText_, sensors_).addToBag(bag);
}

bool tDeviceAttributes::update(const TagVector& request) {
    if (!sensors_.isRequested(request)) return false;
    const bool measure = touches(request, nTag::kTemperatureSensors.tagOf(&tTempSensorEntry::temperature));

    const std::scoped_lock device(subject_.device.lock);
    auto sensors = attempt([&](tStatus2& status) { return readSensors(measure, status); });
    const std::scoped_lock guard(lock_);
    sensors_.set(std::move(sensors));
    return false;
}

std::vector<tTempSensorEntry> tDeviceAttributes::readSensors(bool measure, tStatus2& status) const {
    auto* const client = subject_.device.client.get();
    if (!client) setStatus(status, nStatus::kNotSupported, kNoClient);
    const auto [name, present] =
        nDeviceQueries::getNameAndPresence(subject_.context.session, subject_.object, status);

    std::vector<tTempSensorInfo> sensors;
    std::vector<double> temperatures;
    if (auto* const source = nDeviceQueries::queryDeviceInterface<nQZWQJ100::iDeviceTempSensor>(client)) {
        source->getSensors(sensors, status);
        if (!measure) {
            temperatures = cachedTemperatures();
        } else if (present && !isSimulated_) {
            source->readTemperatures(temperatures, status);
        }
    } else {
        sensors.push_back(kStorageSensor);
        temperatures.push_back(readStorageTemperature(name, status));
    }
    temperatures.resize(sensors.size(), kNaN);

    std::vector<tTempSensorEntry> entries;
    entries.reserve(sensors.size());
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        entries.push_back({makeSensorName(sensors[i], status), temperatures[i], sensors[i].auxValue1,
                           sensors[i].auxValue2});
    }
    return entries;
}

std::vector<double> tDeviceAttributes::cachedTemperatures() const {
    const std::scoped_lock guard(lock_);
    return column(sensors_.value(), &tTempSensorEntry::temperature);
}

}  // namespace nQZMorwen100
