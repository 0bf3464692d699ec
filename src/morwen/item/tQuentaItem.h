// The item of a device, a chassis or a module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "morwen/attributes/tCalibrationAttributes.h"
#include "morwen/attributes/tConstantAttributes.h"
#include "morwen/attributes/tDeviceAttributes.h"
#include "morwen/attributes/tFirmwareAttributes.h"
#include "morwen/attributes/tLedInfoAttributes.h"
#include "morwen/attributes/tObjectAttributes.h"
#include "morwen/attributes/tPowerUpAttributes.h"
#include "morwen/attributes/tPoweredSensorAttributes.h"
#include "morwen/attributes/tRoutingAttributes.h"
#include "morwen/item/tCreation.h"
#include "morwen/item/tItem.h"

namespace nQZMorwen100 {

class tQuentaItem final
    : public tItem<tConstantAttributes, tObjectAttributes, tDeviceAttributes, tCalibrationAttributes,
                   tFirmwareAttributes, tRoutingAttributes, tPowerUpAttributes, tLedInfoAttributes,
                   tPoweredSensorAttributes, iLinkChild, iLinkParent> {
public:
    using tItem::tItem;

    /// Validates or creates a product of the first class, as the request says.
    static tNewItem create(const ItemContext& context, const std::vector<tSSGUID>& classes,
                           const tNewItemRequest& request);

    bool rename(const std::wstring& newName, std::uint32_t flags, ItemId& otherItem) override;
    void selfTest(std::int32_t mode, bool& result, std::wstring& message) override;
    void reset(std::int32_t mode, std::wstring& message) override;
    void selfCalibrate(std::wstring& message) override;
    std::wstring beginFirmwareSession(bool flag, std::uint32_t value) override;
    void writeFirmwareImage(const std::wstring& session, bool flag, const std::wstring& imageName,
                            const expkit::BinaryImageHandle& image) override;
    void firmwareSessionOperation(const std::wstring& session, bool flag, const std::wstring& text) override;
    void endFirmwareSession(const std::wstring& session) override;
    void queryFirmwareManager(std::uint32_t& state, std::int32_t& progress, std::wstring& message) override;
    void deleteItem(std::int32_t mode, bool& hadChildren, std::wstring& message) override;

private:
    /// Answers the new object, followed by its children.
    static std::vector<tSSGUID> createProduct(const tCreation& creation, const tSSGUID& productClass);

    /// Does nothing for a product that has no client.
    void runOnClient(void (nQZWQJ100::iDeviceClient::*operation)(tStatus2&), tStatus2& status);

    /// Runs a firmware operation once the item has its client, and answers the outcome.
    tStatus2 runFirmware(auto&& operation);

    /// Notes what the outcome of an operation says about a network device, then words it and throws an error.
    void conclude(const tStatus2& outcome, std::wstring* message);
};

}  // namespace nQZMorwen100
