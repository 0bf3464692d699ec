// The item of an accessory, which is attached to a device at one of its connectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "morwen/attributes/tAccessoryAttributes.h"
#include "morwen/attributes/tConstantAttributes.h"
#include "morwen/attributes/tDeviceAttributes.h"
#include "morwen/attributes/tLedInfoAttributes.h"
#include "morwen/item/tCreation.h"
#include "morwen/item/tItem.h"

namespace nQZMorwen100 {

class tAccessoryItem final : public tItem<tConstantAttributes, tDeviceAttributes, tLedInfoAttributes,
                                          iLinkChild, iLinkParent, tAccessoryAttributes> {
public:
    using tItem::tItem;

    /// Validates or creates, as the request says, an accessory of the class that fits its connector.
    static tNewItem create(const ItemContext& context, const std::vector<tSSGUID>& classes,
                           const tNewItemRequest& request);

    void deleteItem(std::int32_t mode, bool& flag, std::wstring& message) override;

    // An accessory has no actions: these throw NotImplException.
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

private:
    static tSSGUID chooseClass(const ItemContext& context, const std::vector<tSSGUID>& classes,
                               const PropertyBagHandle& bag);
    static tSSGUID createInSandbox(const tCreation& creation, const tSSGUID& productClass);
};

}  // namespace nQZMorwen100
