// A device client's firmware manager, with the sessions that it has opened.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "qzqtafu/DeviceInterfaces.h"
#include "standin/qzqtafu/DeviceHandle.h"

namespace standin {

class FirmwareManager final : public nQZWQJ100::iDeviceFirmwareManager2 {
public:
    explicit FirmwareManager(const DeviceHandle& handle) noexcept : handle_(handle) {}
    ~FirmwareManager();

    nQZWQJ100::iFirmwareSession* openSession(const std::uint32_t& flag, std::uint32_t value,
                                             tStatus2& status) override;
    void closeSession(nQZWQJ100::iFirmwareSession* session, tStatus2& status) override;
    void query(std::uint32_t& state, std::int32_t& progress, tStatus2& outcome, tStatus2& status) override;

private:
    class Session final : public nQZWQJ100::iFirmwareSession {
    public:
        explicit Session(const DeviceHandle& handle) noexcept : handle_(handle) {}

        void writeImage(const std::uint32_t& flag, const std::wstring& imageName, const std::uint8_t* bytes,
                        std::uint32_t size, tStatus2& status) override;
        void sendString(const std::uint32_t& flag, const std::wstring& text, tStatus2& status) override;
        void end(tStatus2& status) override;

    private:
        const DeviceHandle& handle_;
    };

    const DeviceHandle& handle_;
    std::list<Session> sessions_;
};

}  // namespace standin
