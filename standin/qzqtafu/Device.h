// What a piece of hardware holds, apart from the storage's record of it. A change to it needs no save and
// sends no event. Where a part is optional, a device without it lacks the interface to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qzqtafu/DeviceInterfaces.h"
#include "standin/qzqtafu/Attributes.h"

namespace standin {

/// The time from which a tSSTimeAbsolute counts.
inline constexpr std::chrono::sys_days kDriverEpoch = std::chrono::year{1904} / 1 / 1;

struct Sensor {
    nQZWQJ100::tTempSensorInfo info{};
    double temperature = 0;
};

struct Firmware {
    static constexpr std::uint32_t kIdle = 0;
    static constexpr std::uint32_t kInstalled = 1;

    std::uint32_t state = kIdle;
    std::int32_t progress = 0;
    std::int32_t outcome = 0;
    bool grantsSessions = true;  ///< If not, asking for one gives neither a session nor an error.
};

struct Calibration {
    tSSTimeAbsolute date;
    double temperature = 0;
};

struct ExternalCalibration : Calibration {
    std::uint32_t intervalMonths = 0;
    std::optional<tSSTimeAbsolute> due;
    std::wstring note;
    std::wstring password;
};

struct DigitalLine {
    std::wstring name;
    std::int32_t state = 0;
    std::int32_t pull = 0;
};

struct AnalogOutput {
    std::wstring name;
    double value = 0;
    std::int32_t type = 0;
};

enum class Reservation : std::uint32_t { kOurs = 7000, kNone = 7001, kAnother = 7002 };

struct Network {
    bool reachable = true;
    Reservation reservation = Reservation::kNone;
};

struct DeviceState {
    bool hasClient = true;
    bool readable = true;
    bool writeable = true;
    std::int32_t selfTestResult = 0;
    Attributes attributes;
    std::map<std::wstring, Attributes> analogInputs;
    std::vector<AnalogOutput> analogOutputs;
    std::vector<DigitalLine> digitalLines;
    std::int32_t logicFamily = 0;
    bool losesPowerUpValue = false;  ///< The power-up lists come back with one value fewer than names.
    std::optional<double> temperature;
    std::optional<std::vector<Sensor>> sensors;
    std::optional<std::vector<nQZWQJ100::tLedRecord>> leds;
    std::optional<Firmware> firmware;
    std::optional<Calibration> selfCalibration;
    std::optional<ExternalCalibration> externalCalibration;
    std::optional<Network> network;

    /// The properties of its node; without any, it has no node.
    std::map<std::uint32_t, std::uint32_t> tree;
};

class Device {
public:
    explicit Device(DeviceState state) : state_(std::move(state)) {}

    template <class Use>
    auto use(Use action) {
        const std::lock_guard lock(mutex_);
        return action(state_);
    }

    DeviceState copy() {
        return use([](const DeviceState& state) { return state; });
    }

private:
    std::mutex mutex_;  ///< Guards state_. Taken inside the storage's lock.
    DeviceState state_;
};

}  // namespace standin
