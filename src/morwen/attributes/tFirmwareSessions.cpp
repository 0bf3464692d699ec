#include "morwen/attributes/tFirmwareSessions.h"

#include <mutex>

#include "morwen/driver/Decimal.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tFirmwareSessionTable.h"

namespace nQZMorwen100 {

using nQZWQJ100::iDeviceFirmwareManager2;
using nQZWQJ100::iFirmwareSession;

namespace {

constexpr RaiseSite kBeginOnSimulated{"tFirmwareAttributes", 278};
constexpr RaiseSite kBeginWithoutManager{"tFirmwareAttributes", 299};
constexpr RaiseSite kWriteWithoutSession{"tFirmwareAttributes", 334};
constexpr RaiseSite kEmptyImage{"tFirmwareAttributes", 340};
constexpr RaiseSite kSendWithoutSession{"tFirmwareAttributes", 368};
constexpr RaiseSite kEndWithoutSession{"tFirmwareAttributes", 394};
constexpr RaiseSite kQueryOnSimulated{"tFirmwareAttributes", 420};
constexpr RaiseSite kQueryWithoutManager{"tFirmwareAttributes", 437};

constexpr std::uint32_t kInitialState = 2;
constexpr std::int32_t kNoProgress = -1;
constexpr std::int32_t kFullProgress = 100;

/// Closes the session even if `status` holds an error.
void close(iDeviceFirmwareManager2& manager, iFirmwareSession* session, tStatus2& status) {
    tStatus2 closing;
    manager.closeSession(session, closing);
    nStatus::mergeStatus2(closing, status);
}

}  // namespace

tFirmwareSessions::tFirmwareSessions(const tItemSubject& subject)
    : subject_(subject), isSimulated_(nDeviceQueries::isSimulated(subject)) {}

void tFirmwareSessions::finish(std::uint32_t handle, tStatus2& status, auto&& operation) {
    const std::scoped_lock device(subject_.device.lock);
    // Only the manager can close the session, so without it the session stays in the table.
    auto* const manager =
        nDeviceQueries::queryDeviceInterface<iDeviceFirmwareManager2>(subject_.device.client.get(), status);
    if (!manager) return;
    iFirmwareSession* const session = subject_.context.firmwareSessions->take(handle, &status.code);
    if (!session) return;
    std::erase_if(openSessions_, [&](const tOpenSession& open) { return open.handle == handle; });
    operation(*session);
    close(*manager, session, status);
}

tFirmwareSessions::~tFirmwareSessions() {
    if (openSessions_.empty()) return;
    const std::scoped_lock device(subject_.device.lock);
    for (const auto& [handle, session, manager] : openSessions_) {
        tStatus2 status;
        subject_.context.firmwareSessions->take(handle, &status.code);
        close(*manager, session, status);
    }
}

bool tFirmwareSessions::holdsSessions() const noexcept {
    const std::scoped_lock device(subject_.device.lock);
    return !openSessions_.empty();
}

std::wstring tFirmwareSessions::beginFirmwareSession(bool flag, std::uint32_t value, tStatus2& status) {
    const std::scoped_lock device(subject_.device.lock);
    auto* const manager = requireManager(kBeginOnSimulated, kBeginWithoutManager, status);
    if (!manager) return {};

    // Once a session is open, it must not be lost for want of room to note it.
    openSessions_.reserve(openSessions_.size() + 1);
    iFirmwareSession* const session = manager->openSession(flag, value, status);
    if (!session) {
        setStatus(status, nStatus::kInternalError);
        return {};
    }
    const std::uint32_t handle = subject_.context.firmwareSessions->add(session, &status.code);
    if (status.isFatal()) {
        close(*manager, session, status);
        return {};
    }
    openSessions_.push_back({handle, session, manager});
    currentSession_ = handle;
    return std::to_wstring(handle);
}

void tFirmwareSessions::writeFirmwareImage(const std::wstring& handle, bool flag,
                                           const std::wstring& imageName,
                                           const expkit::BinaryImageHandle& image, tStatus2& status) {
    const std::uint32_t current = requireCurrent(handle, kWriteWithoutSession, status);
    if (status.isFatal()) return;
    const std::uint32_t size = image.getSize();
    if (size == 0) {
        setStatus(status, nStatus::kFirmwareImageEmpty, kEmptyImage);
        return;
    }
    const std::uint8_t* const bytes = image.getData();
    finish(current, status,
           [&](iFirmwareSession& session) { session.writeImage(flag, imageName, bytes, size, status); });
}

void tFirmwareSessions::sendFirmwareString(const std::wstring& handle, bool flag, const std::wstring& text,
                                           tStatus2& status) {
    finish(requireCurrent(handle, kSendWithoutSession, status), status,
           [&](iFirmwareSession& session) { session.sendString(flag, text, status); });
}

void tFirmwareSessions::endFirmwareSession(const std::wstring& handle, tStatus2& status) {
    finish(requireCurrent(handle, kEndWithoutSession, status), status,
           [&](iFirmwareSession& session) { session.end(status); });
}

void tFirmwareSessions::queryFirmwareManager(std::uint32_t& state, std::int32_t& progress,
                                             tStatus2& status) const {
    const std::scoped_lock device(subject_.device.lock);
    auto* const manager = requireManager(kQueryOnSimulated, kQueryWithoutManager, status);
    if (!manager) return;
    state = kInitialState;
    progress = kNoProgress;
    manager->query(state, progress, status, status);
    if (progress < 0 || progress > kFullProgress) progress = kNoProgress;
}

iDeviceFirmwareManager2* tFirmwareSessions::requireManager(RaiseSite simulated, RaiseSite missing,
                                                           tStatus2& status) const {
    if (isSimulated_) {
        setStatus(status, nStatus::kFirmwareDeviceSimulated, simulated);
        return nullptr;
    }
    auto* const manager = nDeviceQueries::queryDeviceFirmwareManager2(subject_.device.client.get());
    if (!manager) setStatus(status, nStatus::kNotSupported, missing);
    return manager;
}

std::uint32_t tFirmwareSessions::requireCurrent(const std::wstring& text, RaiseSite site,
                                                tStatus2& status) const {
    const std::scoped_lock device(subject_.device.lock);
    if (currentSession_ == 0 || parseDecimal(text).value != currentSession_) {
        setStatus(status, nStatus::kFirmwareSessionInvalid, site);
    }
    return currentSession_;
}

}  // namespace nQZMorwen100
