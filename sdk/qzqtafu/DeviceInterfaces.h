// The interfaces that a device client may offer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/iDeviceClient.h"
#include "qzqtafu/tValue.h"

namespace nQZWQJ100 {

class iDeviceAttributes {
public:
    static constexpr nQZXRJ100::tClassID ___classID{0x44415452};
    QZQTAFU_API static const nQZXRJ100::tClass* staticGetClass() noexcept;

    /// `channel` is empty for the device itself. -200197 when there is no such attribute.
    virtual void getAttribute(tAttributeID attribute, const std::wstring& channel,
                              nQZYBJ100::tValuePtr& value, tStatus2& status) = 0;

protected:
    ~iDeviceAttributes() = default;
};

class iWriteableDeviceAttributes {
public:
    static constexpr nQZXRJ100::tClassID ___classID{0x44415457};
    QZQTAFU_API static const nQZXRJ100::tClass* staticGetClass() noexcept;

    virtual void setAttribute(tAttributeID attribute, const std::wstring& channel,
                              const nQZYBJ100::tValuePtr& value, tStatus2& status) = 0;

protected:
    ~iWriteableDeviceAttributes() = default;
};

struct tTempSensorInfo {
    std::uint32_t kind;
    std::uint32_t number;
    double auxValue1;  ///< The lowest temperature that the sensor's part is rated for.
    double auxValue2;  ///< The highest.
};

class iDeviceTempSensor {
public:
    static constexpr nQZXRJ100::tClassID ___classID{0x54454D50};
    QZQTAFU_API static const nQZXRJ100::tClass* staticGetClass() noexcept;

    virtual void getSensors(std::vector<tTempSensorInfo>& sensors, tStatus2& status) = 0;
    /// One for each sensor, in the order of getSensors.
    virtual void readTemperatures(std::vector<double>& temperatures, tStatus2& status) = 0;

protected:
    ~iDeviceTempSensor() = default;
};

struct tLedRecord {
    static constexpr std::uint32_t kNoNumber = 0xFFFFFFFF;

    std::uint32_t type;
    std::uint32_t number;
    std::uint32_t state;
};

class iLEDController {
public:
    static constexpr nQZXRJ100::tClassID ___classID{0x4C454453};
    QZQTAFU_API static const nQZXRJ100::tClass* staticGetClass() noexcept;

    virtual void getLeds(std::vector<tLedRecord>& leds, tStatus2& status) = 0;
    virtual void setLeds(const std::vector<tLedRecord>& leds, tStatus2& status) = 0;

protected:
    ~iLEDController() = default;
};

/// Belongs to the manager that opened it. Flags are 32-bit booleans.
class iFirmwareSession {
public:
    virtual void writeImage(const std::uint32_t& flag, const std::wstring& imageName,
                            const std::uint8_t* bytes, std::uint32_t size, tStatus2& status) = 0;
    virtual void sendString(const std::uint32_t& flag, const std::wstring& text, tStatus2& status) = 0;
    virtual void end(tStatus2& status) = 0;

protected:
    ~iFirmwareSession() = default;
};

class iDeviceFirmwareManager2 {
public:
    static constexpr nQZXRJ100::tClassID ___classID{0x46574D32};
    QZQTAFU_API static const nQZXRJ100::tClass* staticGetClass() noexcept;

    virtual iFirmwareSession* openSession(const std::uint32_t& flag, std::uint32_t value,
                                          tStatus2& status) = 0;
    virtual void closeSession(iFirmwareSession* session, tStatus2& status) = 0;
    /// `outcome` receives that of the last update, and may be the same object as `status`.
    virtual void query(std::uint32_t& state, std::int32_t& progress, tStatus2& outcome, tStatus2& status) = 0;

protected:
    ~iDeviceFirmwareManager2() = default;
};

static_assert(sizeof(tTempSensorInfo) == 24 && sizeof(tLedRecord) == 12);

}  // namespace nQZWQJ100
