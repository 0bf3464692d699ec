#include "morwen/driver/DeviceAccess.h"

#include <mutex>

#include "expkit/com/HResultException.h"
#include "morwen/driver/DeviceAttributes.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tZelkDeviceTreeLockHelper.h"
#include "qzjarvel/StatusCodes.h"
#include "qzjarvel/nZelkTree.h"
#include "qzqtafu/Channels.h"
#include "qzqtafu/nDeviceAccessor.h"
#include "qzvosk/StatusAdapters.h"
#include "vamolinkname/LinkName.h"

namespace nQZMorwen100::nDeviceQueries {
namespace {

constexpr RaiseSite kNoAttributesToRead{"nDeviceQueries", 163};
constexpr RaiseSite kNoAttributesToWrite{"nDeviceQueries", 193};

struct tFactoryDeleter {
    void operator()(nQZWQJ100::iDeviceClientFactory* factory) const noexcept {
        nQZWQJ100::nDeviceClient::destroyDeviceClientFactory(factory, tIgnoredStatus());
    }
};

}  // namespace

std::unique_ptr<iDeviceClient> createDeviceClient(iStorageSession* session, const tSSGUID& device,
                                                  tStatus2& status) {
    if (!session) throw expkit::UnexpectedException();

    tStatus2 creation;
    const std::unique_ptr<nQZWQJ100::iDeviceClientFactory, tFactoryDeleter> factory(
        nQZWQJ100::nDeviceClient::createDeviceClientFactory(session, device, creation));
    std::unique_ptr<iDeviceClient> client;
    if (factory && creation.isNotFatal())
        client.reset(factory->createDeviceClient(session, device, creation));
    if (creation.code != nStatus::kNoDeviceClient) nStatus::mergeStatus2(creation, status);
    return client;
}

nQZWQJ100::iDeviceAttributes* queryDeviceAttributes(iDeviceClient* client) {
    return queryDeviceInterface<nQZWQJ100::iDeviceAttributes>(client);
}

nQZWQJ100::iWriteableDeviceAttributes* queryWriteableDeviceAttributes(iDeviceClient* client) {
    return queryDeviceInterface<nQZWQJ100::iWriteableDeviceAttributes>(client);
}

nQZWQJ100::iDeviceFirmwareManager2* queryDeviceFirmwareManager2(iDeviceClient* client) {
    return queryDeviceInterface<nQZWQJ100::iDeviceFirmwareManager2>(client);
}

void readDeviceValue(iDeviceClient* client, tAttributeID attribute, const std::wstring& channel,
                     nQZYBJ100::tValuePtr& value, tStatus2& status) {
    if (status.isFatal()) return;
    tStatus2 query;
    if (auto* attributes = queryDeviceInterface<nQZWQJ100::iDeviceAttributes>(client, query)) {
        attributes->getAttribute(attribute, channel, value, status);
    } else if (query.code == nStatus::kInterfaceMissing) {
        setStatus(status, nStatus::kAttributeNotSupported, kNoAttributesToRead);
    } else {
        // The device may well have the attribute: only the question failed.
        nStatus::mergeStatus2(query, status);
    }
}

void writeDeviceValue(iDeviceClient* client, tAttributeID attribute, const std::wstring& channel,
                      const nQZYBJ100::tValuePtr& value, tStatus2& status) {
    if (status.isFatal()) return;
    if (auto* attributes = queryWriteableDeviceAttributes(client)) {
        attributes->setAttribute(attribute, channel, value, status);
    } else {
        setStatus(status, nStatus::kAttributeNotSupported, kNoAttributesToWrite);
    }
}

std::wstring readDeviceText(iDeviceClient* client, tAttributeID attribute, tStatus2& status) {
    return readDeviceAttribute<nQZQTAS100::tCaseInsensitiveBasicString>(client, attribute, {}, status).text;
}

std::uint32_t getDeviceU32Attribute(iStorageSession* session, iDeviceClient* client, const tSSGUID& device,
                                    tAttributeID attribute, tStatus2& status) {
    using namespace nDeviceAttribute;
    if (status.isFatal()) return 0;

    if (attribute == kLinkWidth || attribute == kMaxLinkWidth) {
        const std::uint32_t width =
            getDeviceTreeU32(device, attribute == kLinkWidth ? kTreeLinkWidth : kTreeMaxLinkWidth, status);
        return width == kNoTreeValue ? 0 : width;
    }
    std::uint32_t value = 0;
    nQZWQJ100::nDeviceAccessor::getDeviceU32Attribute(session, client, device, attribute, value, status);
    return value;
}

std::uint32_t getDeviceTreeU32(const tSSGUID& device, std::uint32_t property, tStatus2& status) {
    using namespace nQZJARVEL_1_0;
    if (status.isFatal()) return kNoTreeValue;

    tZelkDeviceTreeLockHelper tree;
    const std::scoped_lock lock(tree);
    iDeviceNode* node = nullptr;
    std::int32_t unread = 0;
    nZelkTree::findDevices(device, node, status, &unread);
    // A node that could not be looked at may be the device's, and then the tree has not said that it lacks
    // it.
    if (status.code == kWarningNoNodeWithGuid)
        setStatus(status, unread != 0 ? unread : nStatus::kDeviceNotInTree);
    return node && status.isNotFatal() ? node->getU32Property(property, &status.code) : kNoTreeValue;
}

bool getDeviceBoolAttribute12225(iDeviceClient* client, tStatus2& status) {
    return readDeviceAttribute<std::uint32_t>(client, nDeviceAttribute::kFirmwareSetting, {}, status) == 1;
}

void setDeviceAttribute12225(iDeviceClient* client, std::uint32_t value, tStatus2& status) {
    writeDeviceAttribute(client, nDeviceAttribute::kFirmwareSetting, {}, value, status);
}

std::wstring getDeviceStringAttribute12224(iDeviceClient* client) {
    return readDeviceText(client, nDeviceAttribute::kFirmwareVersion, tIgnoredStatus());
}

std::vector<std::wstring> getDeviceStringVectorAttribute12427(iDeviceClient* client) {
    return readDeviceAttribute<std::vector<std::wstring>>(client, nDeviceAttribute::kFirmwareEntries, {},
                                                          tIgnoredStatus());
}

std::wstring getLinkName(iStorageSession* session, iDeviceClient* client, const tSSGUID& device,
                         tStatus2& status) {
    const bool simulated = tReader(session, status).isSimulated(device, status);
    if (simulated || status.isFatal()) return toItemId(device);

    // What the device cannot tell, the storage may; but it knows less.
    tStatus2 deviceStatus;
    const auto askDevice = [&](tAttributeID attribute) {
        return getDeviceU32Attribute(session, client, device, attribute, deviceStatus);
    };
    const std::uint32_t function = askDevice(nDeviceAttribute::kFunctionNumber);
    std::uint32_t bus = askDevice(nDeviceAttribute::kBusNumber);
    std::uint32_t number = askDevice(nDeviceAttribute::kDeviceNumber);

    tStatus2 naming;
    if (deviceStatus.isFatal()) {
        const tReader reader(session, naming);
        bus = getStorageAttribute<std::uint32_t>(reader, device, nStorageAttribute::kBusNumber, naming);
        number = getStorageAttribute<std::uint32_t>(reader, device, nStorageAttribute::kDeviceNumber, naming);
    }

    const auto lowByte = [](std::uint32_t value) { return static_cast<std::uint8_t>(value); };
    qzqtl::WString name;
    vamolinkname::makeLinkNameW(lowByte(bus), lowByte(number), lowByte(function), &name,
                                nQZVOSK000::tErrorStatusAdapter(naming).payload());
    nStatus::mergeStatus2(naming, status);
    nStatus::mergeStatus2(deviceStatus, status);
    return naming.isFatal() ? toItemId(device) : std::wstring(name.view());
}

std::vector<std::wstring> getPoweredSensorNames(const tItemSubject& subject, tStatus2& status) {
    const std::wstring deviceName = getDeviceName(subject.context.session, subject.object);
    std::vector<std::wstring> channels;
    nQZKVQA100::get231E(deviceName, channels, status);
    std::erase_if(channels, [&](const std::wstring& channel) {
        return !supportsPoweredSensorAttribute(subject.device, channel);
    });
    return processNameList(std::move(channels));
}

bool supportsPoweredSensorAttribute(tDeviceRecord& device, const std::wstring& channel) {
    tStatus2 status;
    const std::scoped_lock lock(device.lock);
    readDeviceAttribute<std::uint32_t>(device.client.get(), nDeviceAttribute::kSensorPowerEnabled, channel,
                                       status);
    return status.code != nStatus::kAttributeNotSupported;
}

std::vector<std::wstring> processNameList(std::vector<std::wstring> names) {
    for (std::wstring& name : names) {
        if (const std::size_t slash = name.find(L'/'); slash != std::wstring::npos) name.erase(0, slash + 1);
    }
    return names;
}

}  // namespace nQZMorwen100::nDeviceQueries
