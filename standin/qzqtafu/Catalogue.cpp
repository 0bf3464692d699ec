#include "standin/qzqtafu/Catalogue.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "qzqtafu/nStorageSession.h"
#include "qzqtafu/tCapabilitiesAccessor.h"
#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Text.h"

namespace standin {
namespace {

// The types by which the storage's observers subscribe.
constexpr tSSGUID kDeviceType{{0x4AEE07F0, 0x3FD2608E, 0x20B8267A, 0x83F21472}};
constexpr tSSGUID kChassisType{{0x642EAEB9, 0x3A36AA16, 0xABF7E3A6, 0x0DD52FEE}};
constexpr tSSGUID kModuleType{{0x291A27E9, 0x3E4CF917, 0x06E0867A, 0xC967EBA9}};
constexpr tSSGUID kAccessoryType{{0x984A8180, 0x3DC13AB4, 0xCEAB24D6, 0xDBA7D949}};
constexpr tSSGUID kConditioningType{{0xBD95268D, 0x3AC48AF7, 0xED9F9796, 0x1FC58D9A}};
constexpr tSSGUID kSwitchType{{0xFD0CEC60, 0x383F8263, 0x36C3AFD0, 0x9C491597}};
constexpr tSSGUID kCableType{{0x84972AE2, 0x3A7E2F19, 0x92873BD2, 0x1CE52635}};

constexpr auto kTypes = std::to_array<std::pair<tStorageClass, tSSGUID>>({
    {classes::kDevice, kDeviceType},
    {classes::kChassis, kChassisType},
    {classes::kOstrelDevice, kChassisType},
    {classes::kModule, kModuleType},
    {classes::kOstrelBank, kModuleType},
    {classes::kAccessory, kAccessoryType},
    {classes::kAdapter, kAccessoryType},
    {classes::kMerxChassis, kConditioningType},
    {classes::kMerxModule, kConditioningType},
    {classes::kQubCarrier, kConditioningType},
    {classes::kQubModule, kConditioningType},
    {classes::kRelvaneCarrier, kSwitchType},
    {classes::kRelvaneDevice, kSwitchType},
    {classes::kRelvaneCard, kSwitchType},
    {classes::kCable, kCableType},
});

std::shared_mutex productsMutex;  // Guards `products`. No lock is taken inside it.
Catalogue products;

template <class T>
void readCapability(std::string_view call, const tSSGUID& productClass, tAttributeID attribute, T& value,
                    tStatus2& status) noexcept {
    driverCall(call, status, [&] {
        const ProductPtr product = findProduct(productClass);
        require(product != nullptr, statuses::kNoSuchObject);
        readValue(product->capabilities, attribute, value, status);
    });
}

template <class Matches>
bool collectProducts(std::vector<tSSGUID>& found, Matches matches) {
    const std::shared_lock lock(productsMutex);
    found.clear();
    bool recognised = false;
    for (const auto& [id, product] : products) {
        if (!matches(*product)) continue;
        recognised = true;
        if (!product->withdrawn) found.push_back(id);
    }
    return recognised;
}

}  // namespace

void setCatalogue(Catalogue catalogue) noexcept {
    const std::unique_lock lock(productsMutex);
    products.swap(catalogue);
}

ProductPtr findProduct(const tSSGUID& id) {
    const std::shared_lock lock(productsMutex);
    const auto found = products.find(id);
    return found == products.end() ? nullptr : found->second;
}

tSSGUID subscriptionTypeOf(tStorageClass storageClass) noexcept {
    const auto* found = std::ranges::find(kTypes, storageClass, &std::pair<tStorageClass, tSSGUID>::first);
    return found == kTypes.end() ? tSSGUID{} : found->second;
}

}  // namespace standin

namespace nQZKVQ100 {

using namespace standin;

void tCapabilitiesAccessor::getClassBoolAttribute(const tURL&, const tSSGUID& productClass,
                                                  tAttributeID attribute, std::uint32_t& value,
                                                  tStatus2& status) {
    bool flag = false;
    readCapability("getClassBoolAttribute", productClass, attribute, flag, status);
    if (status.isNotFatal()) value = flag ? 1 : 0;
}

void tCapabilitiesAccessor::getClassI32Attribute(const tURL&, const tSSGUID& productClass,
                                                 tAttributeID attribute, std::int32_t& value,
                                                 tStatus2& status) {
    readCapability("getClassI32Attribute", productClass, attribute, value, status);
}

void tCapabilitiesAccessor::getClassU32Attribute(const tURL&, const tSSGUID& productClass,
                                                 tAttributeID attribute, std::uint32_t& value,
                                                 tStatus2& status) {
    readCapability("getClassU32Attribute", productClass, attribute, value, status);
}

void tCapabilitiesAccessor::getClassStringAttribute(const tURL&, const tSSGUID& productClass,
                                                    tAttributeID attribute, Text& value, tStatus2& status) {
    readCapability("getClassStringAttribute", productClass, attribute, value, status);
}

void tCapabilitiesAccessor::getClassStringVtrAttribute(const tURL&, const tSSGUID& productClass,
                                                       tAttributeID attribute, Names& value,
                                                       tStatus2& status) {
    readCapability("getClassStringVtrAttribute", productClass, attribute, value, status);
}

void tCapabilitiesAccessor::getClassF64VtrAttribute(const tURL&, const tSSGUID& productClass,
                                                    tAttributeID attribute, std::vector<double>& value,
                                                    tStatus2& status) {
    readCapability("getClassF64VtrAttribute", productClass, attribute, value, status);
}

bool tCapabilitiesAccessor::doesClassExist(const tURL&, const tSSGUID& productClass, tStatus2& status) {
    return driverCall("doesClassExist", status, [&] { return findProduct(productClass) != nullptr; });
}

bool tCapabilitiesAccessor::isType(const tURL&, const tSSGUID& productClass, const tSSGUID& type,
                                   tStatus2& status) {
    return driverCall("isType", status, [&] {
        const ProductPtr product = findProduct(productClass);
        if (!product) return false;
        const std::pair wanted(product->family.storageClass, type);
        return productClass == type || std::ranges::find(kTypes, wanted) != kTypes.end();
    });
}

bool tCapabilitiesAccessor::getClassIDsFromProductNumber(const tURL&, nQZQTAA100::tBusType carrierKind,
                                                         std::uint32_t vendorNumber,
                                                         std::uint32_t productNumber,
                                                         std::vector<tSSGUID>& classes, tStatus2& status) {
    return driverCall("getClassIDsFromProductNumber", status, [&] {
        return collectProducts(classes, [&](const Product& product) {
            const std::int32_t bus = valueOr(product.capabilities, capabilities::kBus, capabilities::kNoBus);
            return product.number == productNumber && nQZQTAA100::tBusType{bus} == carrierKind &&
                   valueOr<std::uint32_t>(product.capabilities, capabilities::kVendorNumber) == vendorNumber;
        });
    });
}

bool tCapabilitiesAccessor::getClassIDsFromProductType(const tURL&, const Text& productType,
                                                       std::vector<tSSGUID>& classes, tStatus2& status) {
    return driverCall("getClassIDsFromProductType", status, [&] {
        const std::wstring wanted = folded(productType.text);
        return collectProducts(classes, [&](const Product& product) {
            const Text* type = findValue<Text>(product.capabilities, capabilities::kProductType);
            return type && folded(type->text) == wanted;
        });
    });
}

bool nStorageSessionVEDO::isVAMOChassis(const tURL&, const tSSGUID& productClass, tStatus2& status) {
    return driverCall("isVAMOChassis", status, [&] {
        const ProductPtr product = findProduct(productClass);
        return product &&
               valueOr<std::int32_t>(product->capabilities, capabilities::kCarries) == capabilities::kVamoBus;
    });
}

}  // namespace nQZKVQ100
