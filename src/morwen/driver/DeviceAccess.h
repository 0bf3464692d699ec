// Questions to a device itself. Wherever a client is passed it may be null, and the caller holds the device
// lock. No storage reader or writer may be open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morwen/driver/ItemContext.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/Types.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/DeviceInterfaces.h"

namespace nQZMorwen100::nDeviceQueries {

using nQZWQJ100::iDeviceClient;

/// What getDeviceTreeU32 answers when it has read nothing.
inline constexpr std::uint32_t kNoTreeValue = 0x3F3F3F3F;

/// Null, without an error, for a product that has no client.
std::unique_ptr<iDeviceClient> createDeviceClient(iStorageSession* session, const tSSGUID& device,
                                                  tStatus2& status);

/// The interface belongs to the client. Null, with an error in the status, when the device lacks it.
template <class Interface>
Interface* queryDeviceInterface(iDeviceClient* client, tStatus2& status) {
    if (status.isFatal()) return nullptr;
    nQZXRJ100::tObject* object =
        client ? client->queryInterface(Interface::staticGetClass(), status) : nullptr;
    void* found = object && status.isNotFatal() ? object->cast(Interface::___classID) : nullptr;
    if (!found) setStatus(status, nStatus::kInterfaceMissing);
    return static_cast<Interface*>(found);
}

template <class Interface>
Interface* queryDeviceInterface(iDeviceClient* client) {
    return queryDeviceInterface<Interface>(client, tIgnoredStatus());
}

nQZWQJ100::iDeviceAttributes* queryDeviceAttributes(iDeviceClient* client);
nQZWQJ100::iWriteableDeviceAttributes* queryWriteableDeviceAttributes(iDeviceClient* client);
nQZWQJ100::iDeviceFirmwareManager2* queryDeviceFirmwareManager2(iDeviceClient* client);

// An attribute of the device, or of one channel. A device without the interface gives kAttributeNotSupported.
void readDeviceValue(iDeviceClient* client, tAttributeID attribute, const std::wstring& channel,
                     nQZYBJ100::tValuePtr& value, tStatus2& status);
void writeDeviceValue(iDeviceClient* client, tAttributeID attribute, const std::wstring& channel,
                      const nQZYBJ100::tValuePtr& value, tStatus2& status);

template <class T>
T readDeviceAttribute(iDeviceClient* client, tAttributeID attribute, const std::wstring& channel,
                      tStatus2& status) {
    nQZYBJ100::tValue<T> value;
    readDeviceValue(client, attribute, channel, value, status);
    return status.isFatal() ? T{} : std::move(value.get());
}

template <class T>
void writeDeviceAttribute(iDeviceClient* client, tAttributeID attribute, const std::wstring& channel, T value,
                          tStatus2& status) {
    writeDeviceValue(client, attribute, channel, nQZYBJ100::tValue<T>(std::move(value)), status);
}

/// A text attribute of the device itself; empty when it cannot be read.
std::wstring readDeviceText(iDeviceClient* client, tAttributeID attribute, tStatus2& status);

/// 0 when it cannot be read.
std::uint32_t getDeviceU32Attribute(iStorageSession* session, iDeviceClient* client, const tSSGUID& device,
                                    tAttributeID attribute, tStatus2& status);

std::uint32_t getDeviceTreeU32(const tSSGUID& device, std::uint32_t property, tStatus2& status);

// The firmware's setting, version and entries.
bool getDeviceBoolAttribute12225(iDeviceClient* client, tStatus2& status);
void setDeviceAttribute12225(iDeviceClient* client, std::uint32_t value, tStatus2& status);
std::wstring getDeviceStringAttribute12224(iDeviceClient* client);
std::vector<std::wstring> getDeviceStringVectorAttribute12427(iDeviceClient* client);

/// The name by which the modules of an embedded chassis refer to it; its identifier when it has none, or
/// when the name cannot be made. `status` gets every failure on the way, also those that it could make up
/// for with what the storage knows.
std::wstring getLinkName(iStorageSession* session, iDeviceClient* client, const tSSGUID& device,
                         tStatus2& status);
inline std::wstring getLinkName(iStorageSession* session, iDeviceClient* client, const tSSGUID& device) {
    return getLinkName(session, client, device, tIgnoredStatus());
}

/// The channels that can power a sensor, without the device's name. Takes the device lock itself, and throws
/// QuentaException when the device's name cannot be read.
std::vector<std::wstring> getPoweredSensorNames(const tItemSubject& subject, tStatus2& status);
bool supportsPoweredSensorAttribute(tDeviceRecord& device, const std::wstring& channel);

/// Each name without what stands before its first slash.
std::vector<std::wstring> processNameList(std::vector<std::wstring> names);

}  // namespace nQZMorwen100::nDeviceQueries
