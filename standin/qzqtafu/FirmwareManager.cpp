#include "standin/qzqtafu/FirmwareManager.h"

#include <numeric>
#include <span>

namespace standin {
namespace {

constexpr std::int32_t kComplete = 100;

Firmware& firmwareOf(const DeviceAccess& device) {
    return partOf(device.live().firmware, statuses::kNoSuchInterface);
}

}  // namespace

FirmwareManager::~FirmwareManager() {
    abandonFirmwareSessions(static_cast<int>(sessions_.size()));
}

nQZWQJ100::iFirmwareSession* FirmwareManager::openSession(const std::uint32_t& flag, std::uint32_t value,
                                                          tStatus2& status) {
    return handle_.call("openSession", status, [&](const DeviceAccess& device) -> Session* {
        if (!firmwareOf(device).grantsSessions) return nullptr;
        firmwareOf(device) = {};
        device.journal(flag, value);
        Session& session = sessions_.emplace_back(handle_);
        count(&Usage::firmwareSessions, +1);
        return &session;
    });
}

void FirmwareManager::closeSession(nQZWQJ100::iFirmwareSession* session, tStatus2& status) {
    releasingCall("closeSession", status, [&] {
        const auto closed = sessions_.remove_if([&](const Session& open) { return &open == session; });
        require(closed == 1, statuses::kInvalidArgument);
        count(&Usage::firmwareSessions, -1);
    });
}

void FirmwareManager::query(std::uint32_t& state, std::int32_t& progress, tStatus2& outcome,
                            tStatus2& status) {
    handle_.call("query", status, [&](const DeviceAccess& device) {
        const Firmware& firmware = firmwareOf(device);
        state = firmware.state;
        progress = firmware.progress;
        report(outcome, firmware.outcome);
    });
}

void FirmwareManager::Session::writeImage(const std::uint32_t& flag, const std::wstring& imageName,
                                          const std::uint8_t* bytes, std::uint32_t size, tStatus2& status) {
    handle_.call("writeImage", status, [&](const DeviceAccess& device) {
        require(bytes != nullptr, statuses::kNullPointer);
        const std::span image(bytes, size);
        firmwareOf(device) = {.state = Firmware::kInstalled, .progress = kComplete};
        device.journal(flag, toUtf8(imageName), size,
                       std::accumulate(image.begin(), image.end(), std::uint32_t{0}));
    });
}

void FirmwareManager::Session::sendString(const std::uint32_t& flag, const std::wstring& text,
                                          tStatus2& status) {
    handle_.call("sendString", status, [&](const DeviceAccess& device) {
        firmwareOf(device);
        device.journal(flag, toUtf8(text));
    });
}

void FirmwareManager::Session::end(tStatus2& status) {
    handle_.call("end", status, [](const DeviceAccess& device) {
        firmwareOf(device);
        device.journal();
    });
}

}  // namespace standin
