#include <memory>
#include <sstream>
#include <type_traits>

#include "qzqtafu/DeviceInterfaces.h"
#include "standin/qzqtafu/DeviceHandle.h"
#include "standin/qzqtafu/FirmwareManager.h"

namespace nQZWQJ100 {

using namespace standin;
using nQZXRJ100::tClass;
using nQZXRJ100::tClassID;
using nQZXRJ100::tObject;

namespace {

/// An interface's class serves to ask for it, and has no instances.
template <class Interface>
class InterfaceClass final : public tClass {
public:
    tClassID getID() const noexcept override { return Interface::___classID; }

    tObject* newInstance(std::int32_t& status) const noexcept override {
        if (status >= 0) status = statuses::kNoSuchInterface;
        return nullptr;
    }

    void deleteInstance(tObject*, std::int32_t& status) const noexcept override {
        if (status >= 0) status = statuses::kInvalidArgument;
    }
};

template <class Interface>
constexpr InterfaceClass<Interface> kClassOf{};

/// The object that offers one interface and no other.
template <class Interface>
class Offer final : public tObject {
public:
    explicit Offer(Interface& offered) noexcept : offered_(offered) {}

    const tClass* getClass() const noexcept override { return &kClassOf<Interface>; }
    void* cast(tClassID id) noexcept override { return id == Interface::___classID ? &offered_ : nullptr; }

private:
    Interface& offered_;
};

/// Refuses an attribute that the device lacks, and one whose type is not that of `like`.
Value& attributeOf(const DeviceAccess& device, tAttributeID attribute, const std::wstring& channel,
                   const Value& like) {
    DeviceState& state = device.live();
    const std::wstring input = channel.substr(channel.find(L'/') + 1);
    require(channel.empty() || state.analogInputs.contains(input), statuses::kNoSuchAttribute);
    Attributes& all = channel.empty() ? state.attributes : state.analogInputs.at(input);
    require(all.contains(attribute), statuses::kNoSuchAttribute);
    Value& value = all.at(attribute);
    require(std::holds_alternative<std::monostate>(like) || like.index() == value.index(),
            statuses::kWrongType);
    return value;
}

std::string describeWrite(tAttributeID attribute, const std::wstring& channel, const Value& value) {
    std::ostringstream text;
    if (!channel.empty()) text << toUtf8(channel) << ' ';
    text << static_cast<std::uint32_t>(attribute) << '=';
    std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::is_arithmetic_v<T>) {
                text << held;
            } else {
                text << "...";
            }
        },
        value);
    return std::move(text).str();
}

class Client final : public iDeviceClient,
                     iDeviceAttributes,
                     iWriteableDeviceAttributes,
                     iDeviceTempSensor,
                     iLEDController {
public:
    explicit Client(DeviceHandle handle) noexcept : handle_(std::move(handle)) {}

    void reset(tStatus2& status) override {
        handle_.call("reset", status, [](const DeviceAccess& device) {
            device.live();
            device.journal();
        });
    }

    void selfTest(tStatus2& status) override {
        handle_.call("selfTest", status, [&](const DeviceAccess& device) {
            report(status, device.live().selfTestResult);
            device.journal();
        });
    }

    tObject* queryInterface(const tClass* interfaceClass, tStatus2& status) override {
        return handle_.recall("queryInterface", status, [&](const DeviceState& state) -> tObject* {
            const auto offers = std::to_array<std::pair<tObject*, bool>>({
                {&readOffer_, state.readable},
                {&writeOffer_, state.writeable},
                {&sensorOffer_, state.sensors.has_value()},
                {&ledOffer_, state.leds.has_value()},
                {&firmwareOffer_, state.firmware.has_value()},
            });
            for (const auto& [offer, offered] : offers) {
                if (offered && offer->getClass() == interfaceClass) return offer;
            }
            report(status, statuses::kNoSuchInterface);
            return nullptr;
        });
    }

private:
    void getAttribute(tAttributeID attribute, const std::wstring& channel, nQZYBJ100::tValuePtr& value,
                      tStatus2& status) override {
        handle_.call("getAttribute", status, [&](const DeviceAccess& device) {
            value.variant() = attributeOf(device, attribute, channel, value.variant());
        });
    }

    void setAttribute(tAttributeID attribute, const std::wstring& channel, const nQZYBJ100::tValuePtr& value,
                      tStatus2& status) override {
        handle_.call("setAttribute", status, [&](const DeviceAccess& device) {
            require(!value.as<std::monostate>(), statuses::kWrongType);
            attributeOf(device, attribute, channel, value.variant()) = value.variant();
            device.journal(describeWrite(attribute, channel, value.variant()));
        });
    }

    // Which sensors there are is known without the device.
    void getSensors(std::vector<tTempSensorInfo>& sensors, tStatus2& status) override {
        handle_.call("getSensors", status, [&](const DeviceAccess& device) {
            sensors.clear();
            for (const Sensor& sensor : partOf(device.state.sensors)) sensors.push_back(sensor.info);
        });
    }

    void readTemperatures(std::vector<double>& temperatures, tStatus2& status) override {
        handle_.call("readTemperatures", status, [&](const DeviceAccess& device) {
            temperatures.clear();
            for (const Sensor& sensor : partOf(device.live().sensors))
                temperatures.push_back(sensor.temperature);
        });
    }

    void getLeds(std::vector<tLedRecord>& leds, tStatus2& status) override {
        handle_.call("getLeds", status,
                     [&](const DeviceAccess& device) { leds = partOf(device.live().leds); });
    }

    void setLeds(const std::vector<tLedRecord>& leds, tStatus2& status) override {
        handle_.call("setLeds", status, [&](const DeviceAccess& device) {
            std::vector<tLedRecord> all = partOf(device.live().leds);
            for (const tLedRecord& led : leds) {
                const auto found = std::ranges::find_if(all, [&](const tLedRecord& own) {
                    return own.type == led.type && own.number == led.number;
                });
                require(found != all.end(), statuses::kInvalidArgument);
                found->state = led.state;
            }
            device.state.leds = std::move(all);
            device.journal();
        });
    }

    Counted<&Usage::clients> counted_;
    DeviceHandle handle_;
    FirmwareManager firmware_{handle_};
    Offer<iDeviceAttributes> readOffer_{*this};
    Offer<iWriteableDeviceAttributes> writeOffer_{*this};
    Offer<iDeviceTempSensor> sensorOffer_{*this};
    Offer<iLEDController> ledOffer_{*this};
    Offer<iDeviceFirmwareManager2> firmwareOffer_{firmware_};
};

class Factory final : public iDeviceClientFactory {
public:
    iDeviceClient* createDeviceClient(nQZKVQ100::iStorageSession* session, const tSSGUID& device,
                                      tStatus2& status) override {
        const auto create = [&](const DeviceAccess& found) {
            return std::make_unique<Client>(DeviceHandle{session->storage, device, found.object.device})
                .release();
        };
        return deviceCall("createDeviceClient", storageOf(session), device, status, create);
    }

private:
    Counted<&Usage::clients> counted_;
};

}  // namespace

const tClass* iDeviceAttributes::staticGetClass() noexcept {
    return &kClassOf<iDeviceAttributes>;
}
const tClass* iWriteableDeviceAttributes::staticGetClass() noexcept {
    return &kClassOf<iWriteableDeviceAttributes>;
}
const tClass* iDeviceTempSensor::staticGetClass() noexcept {
    return &kClassOf<iDeviceTempSensor>;
}
const tClass* iLEDController::staticGetClass() noexcept {
    return &kClassOf<iLEDController>;
}
const tClass* iDeviceFirmwareManager2::staticGetClass() noexcept {
    return &kClassOf<iDeviceFirmwareManager2>;
}

iDeviceClientFactory* nDeviceClient::createDeviceClientFactory(nQZKVQ100::iStorageSession* session,
                                                               const tSSGUID& device, tStatus2& status) {
    return deviceCall("createDeviceClientFactory", storageOf(session), device, status,
                      [](const DeviceAccess& found) {
                          require(found.state.hasClient, statuses::kNoDeviceClient);
                          return std::make_unique<Factory>().release();
                      });
}

void nDeviceClient::destroyDeviceClientFactory(iDeviceClientFactory* factory, tStatus2& status) {
    releasingCall("destroyDeviceClientFactory", status,
                  [&] { const std::unique_ptr<Factory> destroyed(static_cast<Factory*>(factory)); });
}

}  // namespace nQZWQJ100
