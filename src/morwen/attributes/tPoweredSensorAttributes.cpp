#include "morwen/attributes/tPoweredSensorAttributes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <utility>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"
#include "morwen/driver/QuentaException.h"
#include "morwen/driver/nDeviceQueries.h"

namespace nQZMorwen100 {

using namespace nDeviceAttribute;
using nDeviceQueries::getClassBoolAttribute, nDeviceQueries::readDeviceAttribute,
    nDeviceQueries::writeDeviceAttribute;

namespace {

constexpr RaiseSite kMalformedRanges{"tPoweredSensorAttributes", 31};
constexpr RaiseSite kUnknownKindToWrite{"tPoweredSensorAttributes", 107};
constexpr RaiseSite kUnknownKindOnDevice{"tPoweredSensorAttributes", 122};
constexpr RaiseSite kWrongCount{"tPoweredSensorAttributes", 254};
constexpr RaiseSite kUnknownKindRequested{"tPoweredSensorAttributes", 260};

/// A kind of power, as the framework and as the device know it.
struct tPowerKind {
    std::int32_t code;
    std::int32_t deviceValue;
};

constexpr std::array<tPowerKind, 3> kPowerKinds{{{1, 10045}, {2, 10050}, {4, 16147}}};

const tPowerKind* findKind(std::int32_t tPowerKind::*key, std::int32_t value) noexcept {
    const auto* const kind = std::ranges::find(kPowerKinds, value, key);
    return kind == kPowerKinds.end() ? nullptr : kind;
}

bool hasKnownKind(const tPoweredSensorEntry& sensor) noexcept {
    return findKind(&tPowerKind::code, sensor.kind) != nullptr;
}

/// The codes of the device's values, as one mask.
std::int32_t mapKindValues(const std::vector<std::int32_t>& deviceValues, tStatus2& status) noexcept {
    std::int32_t mask = 0;
    for (const std::int32_t value : deviceValues) {
        if (const tPowerKind* const kind = findKind(&tPowerKind::deviceValue, value)) {
            mask |= kind->code;
        } else {
            setStatus(status, nStatus::kInternalError, kUnknownKindOnDevice);
        }
    }
    return mask;
}

/// The least low and the greatest high limit of a list of such pairs.
std::pair<double, double> overallRange(const std::vector<double>& limits, tStatus2& status) noexcept {
    if (limits.empty() || limits.size() % 2 != 0) {
        setStatus(status, nStatus::kInternalError, kMalformedRanges);
        return {};
    }
    std::pair range(limits[0], limits[1]);
    for (std::size_t i = 2; i < limits.size(); i += 2) {
        range = {std::min(range.first, limits[i]), std::max(range.second, limits[i + 1])};
    }
    return range;
}

tPoweredSensorEntry readSensor(nQZWQJ100::iDeviceClient* client, const std::wstring& name, tStatus2& status) {
    const auto enabled = readDeviceAttribute<std::uint32_t>(client, kSensorPowerEnabled, name, status);
    const auto limits = readDeviceAttribute<std::vector<double>>(client, kSensorPowerRanges, name, status);
    const auto level = readDeviceAttribute<double>(client, kSensorPowerLevel, name, status);
    const auto kinds =
        readDeviceAttribute<std::vector<std::int32_t>>(client, kSensorPowerKinds, name, status);
    const auto kind = readDeviceAttribute<std::int32_t>(client, kSensorPowerKind, name, status);
    const auto [low, high] = overallRange(limits, status);
    return {
        .name = name,
        .enabled = enabled != 0,
        .rangeLow = low,
        .rangeHigh = high,
        .level = level,
        .kindMask = mapKindValues(kinds, status),
        .kind = mapKindValues({kind}, status),
    };
}

}  // namespace

tPoweredSensorAttributes::tPoweredSensorAttributes(const tItemSubject& subject)
    : subject_(subject),
      supported_(getClassBoolAttribute(subject, nClassAttribute::kHasPoweredSensors)),
      sensors_(expkit::dynamicIf(supported_.value())) {}

void tPoweredSensorAttributes::registerTags(TagKindMap& registry) const {
    expkit::PropertyGroup(supported_, sensors_).registerTags(registry);
}

void tPoweredSensorAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    const std::scoped_lock guard(lock_);
    expkit::PropertyGroup(supported_, sensors_).addToBag(bag);
}

bool tPoweredSensorAttributes::update(const TagVector& request) {
    if (!sensors_.isRequested(request)) return false;
    auto sensors = attempt([&](tStatus2& status) { return readSensors(status); });
    const std::scoped_lock guard(lock_);
    return sensors_.set(std::move(sensors));
}

void tPoweredSensorAttributes::validate(const PropertyBagHandle& bag, const TagVector& request,
                                        TagSet& handled, std::wstring& /*message*/) const {
    if (!sensors_.isRequested(request)) return;
    const auto sensors = sensors_.readFrom(bag);
    sensors_.collectExportTags(handled, sensors.size());

    const auto names =
        checked([&](tStatus2& status) { return nDeviceQueries::getPoweredSensorNames(subject_, status); });
    if (names.size() != sensors.size()) throw expkit::ValidationValueException(kWrongCount);
    if (!std::ranges::all_of(sensors, hasKnownKind)) {
        throw expkit::ValidationValueException(kUnknownKindRequested);
    }
}

bool tPoweredSensorAttributes::apply(const PropertyBagHandle& bag, const TagVector& request,
                                     bool& /*applyFlag*/, std::wstring& /*message*/) const {
    if (!sensors_.isRequested(request)) return false;
    const auto sensors = sensors_.readFrom(bag);
    checked([&](tStatus2& status) { writeSensors(sensors, status); });
    return true;
}

std::vector<tPoweredSensorEntry> tPoweredSensorAttributes::readSensors(tStatus2& status) const {
    std::vector<std::wstring> names;
    try {
        names = nDeviceQueries::getPoweredSensorNames(subject_, status);
    } catch (const nStatus::QuentaException& nameUnreadable) {
        nStatus::mergeStatus2(nameUnreadable.getStatus(), status);
    }

    const std::scoped_lock device(subject_.device.lock);
    std::vector<tPoweredSensorEntry> sensors;
    sensors.reserve(names.size());
    for (const std::wstring& name : names) {
        sensors.push_back(readSensor(subject_.device.client.get(), name, status));
    }
    return sensors;
}

void tPoweredSensorAttributes::writeSensors(const std::vector<tPoweredSensorEntry>& sensors,
                                            tStatus2& status) const {
    if (!std::ranges::all_of(sensors, hasKnownKind)) {
        setStatus(status, nStatus::kInternalError, kUnknownKindToWrite);
        return;
    }
    const std::scoped_lock device(subject_.device.lock);
    auto* const client = subject_.device.client.get();
    const auto switchThoseThatAre = [&](bool enabled) {
        for (const tPoweredSensorEntry& sensor : sensors) {
            if (sensor.enabled != enabled) continue;
            writeDeviceAttribute<std::uint32_t>(client, kSensorPowerEnabled, sensor.name, enabled, status);
        }
    };
    switchThoseThatAre(false);
    for (const tPoweredSensorEntry& sensor : sensors) {
        const std::int32_t kind = findKind(&tPowerKind::code, sensor.kind)->deviceValue;
        writeDeviceAttribute(client, kSensorPowerLevel, sensor.name, sensor.level, status);
        writeDeviceAttribute(client, kSensorPowerKind, sensor.name, kind, status);
    }
    switchThoseThatAre(true);
}

}  // namespace nQZMorwen100
