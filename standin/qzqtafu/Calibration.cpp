#include "qzqtafu/Calibration.h"

#include <chrono>
#include <mutex>
#include <set>

#include "standin/qzqtafu/DeviceAccess.h"

namespace nQZKVQA100 {

using namespace standin;

namespace {

constexpr double kRoomTemperature = 23;

std::mutex sessionsMutex;  // Guards the two below.
std::set<std::uint32_t> openSessions;
std::uint32_t lastSession = 0;

ExternalCalibration& external(const DeviceAccess& device) {
    return partOf(device.live().externalCalibration);
}

// The driver keeps what it knows of calibrations with the device's configuration, so that can be read while
// the device is away.

Calibration& lastSelf(const DeviceAccess& device) {
    return partOf(device.state.selfCalibration);
}

ExternalCalibration& lastExternal(const DeviceAccess& device) {
    return partOf(device.state.externalCalibration);
}

ExternalCalibration& unlocked(const DeviceAccess& device, const std::wstring& password) {
    require(external(device).password == password, statuses::kWrongPassword);
    return external(device);
}

tSSTimeAbsolute& target(tSSTimeAbsolute* date) {
    require(date != nullptr, statuses::kNullPointer);
    return *date;
}

tSSTimeAbsolute now() {
    const auto sinceEpoch =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - kDriverEpoch;
    return {.seconds = sinceEpoch.count()};
}

}  // namespace

void get223B(const std::string&, const std::wstring& device, double& temperature, tStatus2& status) {
    namedDeviceCall("get223B", device, status, [&](const DeviceAccess& found) {
        require(found.object.present && !found.object.simulated, statuses::kNoValue);
        temperature = partOf(found.live().temperature, statuses::kNoValue);
    });
}

void get1862(const std::string&, const std::wstring& device, tSSTimeAbsolute* date, tStatus2& status) {
    namedDeviceCall("get1862", device, status,
                    [&](const DeviceAccess& found) { target(date) = lastSelf(found).date; });
}

void get1864(const std::string&, const std::wstring& device, double& temperature, tStatus2& status) {
    namedDeviceCall("get1864", device, status,
                    [&](const DeviceAccess& found) { temperature = lastSelf(found).temperature; });
}

void get1861(const std::string&, const std::wstring& device, Text& note, tStatus2& status) {
    namedDeviceCall("get1861", device, status,
                    [&](const DeviceAccess& found) { note.text = lastExternal(found).note; });
}

void get1865(const std::string&, const std::wstring& device, tSSTimeAbsolute* date, tStatus2& status) {
    namedDeviceCall("get1865", device, status,
                    [&](const DeviceAccess& found) { target(date) = lastExternal(found).date; });
}

void set1865(const std::string&, const std::wstring& device, const tSSTimeAbsolute& date, tStatus2& status) {
    namedDeviceCall("set1865", device, status, [&](const DeviceAccess& found) {
        external(found).date = date;
        found.journal(date.seconds);
    });
}

void get1867(const std::string&, const std::wstring& device, double& temperature, tStatus2& status) {
    namedDeviceCall("get1867", device, status,
                    [&](const DeviceAccess& found) { temperature = lastExternal(found).temperature; });
}

void get1868(const std::string&, const std::wstring& device, std::uint32_t& intervalMonths,
             tStatus2& status) {
    namedDeviceCall("get1868", device, status,
                    [&](const DeviceAccess& found) { intervalMonths = lastExternal(found).intervalMonths; });
}

void get3056(const std::string&, const std::wstring& device, tSSTimeAbsolute* dueDate, tStatus2& status) {
    namedDeviceCall("get3056", device, status, [&](const DeviceAccess& found) {
        target(dueDate) = partOf(lastExternal(found).due, statuses::kNoValue);
    });
}

void set3056(const std::string&, const std::wstring& device, const tSSTimeAbsolute& dueDate,
             tStatus2& status) {
    namedDeviceCall("set3056", device, status, [&](const DeviceAccess& found) {
        external(found).due = dueDate;
        found.journal(dueDate.seconds);
    });
}

void QVAPISelfCalibrate(const std::string&, const std::wstring& device, tStatus2& status) {
    namedDeviceCall("QVAPISelfCalibrate", device, status, [](const DeviceAccess& found) {
        DeviceState& state = found.live();
        state.selfCalibration = {now(), state.temperature.value_or(kRoomTemperature)};
        found.journal();
    });
}

void QVAPIInitExtCal(const std::wstring& device, const std::wstring& password, std::uint32_t& session,
                     tStatus2& status) {
    namedDeviceCall("QVAPIInitExtCal", device, status, [&](const DeviceAccess& found) {
        unlocked(found, password);
        const std::lock_guard lock(sessionsMutex);
        session = *openSessions.insert(++lastSession).first;
        count(&Usage::calibrationSessions, +1);
    });
}

void QVAPICloseExtCal(std::uint32_t session, nQZKBJ100::tEndCalAction, tStatus2& status) {
    releasingCall("QVAPICloseExtCal", status, [&] {
        const std::lock_guard lock(sessionsMutex);
        require(openSessions.erase(session) == 1, statuses::kInvalidArgument);
        count(&Usage::calibrationSessions, -1);
    });
}

void QVAPIChangeExtCalPassword(const std::wstring& device, const std::wstring& password,
                               const std::wstring& newPassword, tStatus2& status) {
    namedDeviceCall("QVAPIChangeExtCalPassword", device, status, [&](const DeviceAccess& found) {
        unlocked(found, password).password = newPassword;
        found.journal();
    });
}

}  // namespace nQZKVQA100
