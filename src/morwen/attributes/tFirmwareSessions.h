// The firmware sessions of one device. The framework names a session by the decimal text of its handle in
// the expert's table; only the one begun last can be used, and its first operation closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "expkit/framework/BinaryImageHandle.h"
#include "morwen/driver/ItemContext.h"
#include "qzqtafu/DeviceInterfaces.h"

namespace nQZMorwen100 {

class tFirmwareSessions {
public:
    explicit tFirmwareSessions(const tItemSubject& subject);
    tFirmwareSessions(const tFirmwareSessions&) = delete;
    tFirmwareSessions& operator=(const tFirmwareSessions&) = delete;

    /// Closes the sessions that are still open.
    ~tFirmwareSessions();

    /// Answers the handle; empty on failure.
    std::wstring beginFirmwareSession(bool flag, std::uint32_t value, tStatus2& status);
    void writeFirmwareImage(const std::wstring& handle, bool flag, const std::wstring& imageName,
                            const expkit::BinaryImageHandle& image, tStatus2& status);
    void sendFirmwareString(const std::wstring& handle, bool flag, const std::wstring& text,
                            tStatus2& status);
    void endFirmwareSession(const std::wstring& handle, tStatus2& status);

    /// Whether a session is open. Takes the device lock.
    bool holdsSessions() const noexcept;

    /// `progress` is a percentage, or -1.
    void queryFirmwareManager(std::uint32_t& state, std::int32_t& progress, tStatus2& status) const;

protected:
    const tItemSubject& subject_;
    const bool isSimulated_;

private:
    /// All that the destructor needs to close it, for it gets no second try at a lookup.
    struct tOpenSession {
        std::uint32_t handle;
        nQZWQJ100::iFirmwareSession* session;
        nQZWQJ100::iDeviceFirmwareManager2* manager;  ///< Lives as long as the device client.
    };

    /// Null, with an error, for a simulated device and for one without a manager. Called under the device
    /// lock.
    nQZWQJ100::iDeviceFirmwareManager2* requireManager(RaiseSite simulated, RaiseSite missing,
                                                       tStatus2& status) const;

    /// The current session's handle, with an error unless `text` names it.
    std::uint32_t requireCurrent(const std::wstring& text, RaiseSite site, tStatus2& status) const;

    /// Takes the session out of the table, runs its last operation and closes it.
    void finish(std::uint32_t handle, tStatus2& status, auto&& operation);

    // Guarded by the device lock.
    std::uint32_t currentSession_ = 0;
    std::vector<tOpenSession> openSessions_;
};

}  // namespace nQZMorwen100
