#include "morwen/driver/nDeviceQueries.h"

#include <array>

#include "expkit/com/HResultException.h"
#include "morwen/driver/BusKinds.h"
#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/nStorageSession.h"
#include "qzqtafu/tCapabilitiesAccessor.h"

namespace nQZMorwen100::nDeviceQueries {
namespace {

using namespace nStorageClass;
using nQZKVQ100::tCapabilitiesAccessor;

constexpr std::array kGroupA{kMerxChassis, kQubCarrier, kBuiltInCarrier, kVedoChassis, kRelvaneCarrier};
constexpr std::array kGroupB{kDevice,        kMerxModule,   kAccessory,      kQubModule,
                             kVedoChassis,   kVedoModule,   kRelvaneCarrier, kRelvaneCard,
                             kRelvaneDevice, kOstrelDevice, kOstrelBank};
constexpr std::array kWithoutCategoryFlag{kAccessory, kRelvaneCard, kOstrelBank};

constexpr std::uint32_t kExpectedBackingStore = 1;
constexpr std::wstring_view kMakerAbbreviation = L"QZ";

/// The tables leave `value` as it is when they have no answer.
template <class Getter, class T>
T readCapability(Getter getter, tProductOf product, tAttributeID attribute, T value) {
    tStatus2 status;
    getter(nQZKVQ100::tURL(), product.productClass(), attribute, value, status);
    product.note(status);
    return value;
}

template <class Enum>
Enum getClassEnumAttribute(tProductOf product, tAttributeID attribute, Enum byDefault) {
    return static_cast<Enum>(getClassI32Attribute(product, attribute, static_cast<std::int32_t>(byDefault)));
}

tStorageClass getCreatableCategory(tProductOf product) {
    const tStorageClass category = getCategory(product);
    if (isAmong(category, kNotCreatable)) throw expkit::UnexpectedException();
    return category;
}

}  // namespace

bool getClassBoolAttribute(tProductOf product, tAttributeID attribute, bool byDefault) {
    return readCapability(tCapabilitiesAccessor::getClassBoolAttribute, product, attribute,
                          std::uint32_t{byDefault}) != 0;
}

std::int32_t getClassI32Attribute(tProductOf product, tAttributeID attribute, std::int32_t byDefault) {
    return readCapability(tCapabilitiesAccessor::getClassI32Attribute, product, attribute, byDefault);
}

std::uint32_t getClassU32Attribute(tProductOf product, tAttributeID attribute, std::uint32_t byDefault) {
    return readCapability(tCapabilitiesAccessor::getClassU32Attribute, product, attribute, byDefault);
}

std::wstring getClassStringAttribute(tProductOf product, tAttributeID attribute,
                                     std::wstring_view byDefault) {
    return readCapability(tCapabilitiesAccessor::getClassStringAttribute, product, attribute,
                          nQZQTAS100::tCaseInsensitiveBasicString{std::wstring(byDefault)})
        .text;
}

std::vector<std::wstring> getClassStringVtrAttribute(tProductOf product, tAttributeID attribute) {
    return readCapability(tCapabilitiesAccessor::getClassStringVtrAttribute, product, attribute,
                          std::vector<std::wstring>());
}

std::vector<double> getClassF64VtrAttribute(tProductOf product, tAttributeID attribute) {
    return readCapability(tCapabilitiesAccessor::getClassF64VtrAttribute, product, attribute,
                          std::vector<double>());
}

tStorageClass getCategory(tProductOf product) {
    return getClassEnumAttribute(product, nClassAttribute::kCategory, kNone);
}

tBusType getBusKind(tProductOf product) {
    return getClassEnumAttribute(product, nClassAttribute::kBusKind, nBusKind::kNone);
}

bool isCategoryGroupA(tProductOf product) {
    return isAmong(getCategory(product), kGroupA);
}

bool isCategoryGroupB(tProductOf product) {
    return isAmong(getCategory(product), kGroupB);
}

bool getCategoryFlag(tProductOf product) {
    return !isAmong(getCreatableCategory(product), kWithoutCategoryFlag);
}

bool isDeletable(const tReader& reader, const tSSGUID& object, tProductOf product, tStatus2& status) {
    const tStorageClass category = getCreatableCategory(product);
    if (category == kRelvaneCard) return false;
    bool deletable = true;
    if (category == kRelvaneDevice) {
        deletable = reader.isSimulated(object, status);
    } else if (nStorageClass::isServed(category)) {
        deletable = reader.isDeletable(object, status);
    }
    return deletable;
}

bool isServed(const tReader& reader, const tSSGUID& object, tStatus2& status) {
    return nStorageClass::isServed(reader.getStorageClassForObject(object, status)) &&
           !nQZKVQ100::nStorageSessionModularInstr::isIVISimulated(reader, object, status) &&
           status.isNotFatal();
}

tStanding getStanding(const tReader& reader, const tSSGUID& object) {
    tStatus2 status;
    if (isServed(reader, object, status)) return tStanding::kServed;
    const bool unreadable = status.isFatal() && status.code != nStatus::kObjectNotFound;
    return unreadable ? tStanding::kUnreadable : tStanding::kNotServed;
}

std::vector<tSSGUID> getDependents(const tReader& reader, const tSSGUID& object, tStorageClass dependentClass,
                                   tStatus2& status) {
    std::vector<tSSGUID> dependents;
    nQZKVQ100::nStorageSessionMultiClass::appendDependentObjects(reader, object, dependentClass, dependents,
                                                                 status);
    return dependents;
}

tNameAndPresence getNameAndPresence(iStorageSession* session, const tSSGUID& object, tStatus2& status) {
    const tReader reader(session, status);
    return {reader.getName(object, status),
            nQZKVQ100::nStorageSessionMultiClass::isPresent(reader, object, status)};
}

bool isSimulated(iStorageSession* session, const tSSGUID& object) {
    return openReader(session).isSimulated(object, tIgnoredStatus());
}

bool isSimulated(const tItemSubject& subject) {
    return openReader(subject.context.session).isSimulated(subject.object, tNotedStatus(subject));
}

bool isBackingStoreType(iStorageSession* session) {
    const tReader reader = openReader(session);
    return checked([&](tStatus2& status) {
        return reader.getHostURL(status).getBackingStoreType(status) == kExpectedBackingStore;
    });
}

std::wstring getDeviceName(iStorageSession* session, const tSSGUID& object) {
    const tReader reader = openReader(session);
    return checked([&](tStatus2& status) { return reader.getName(object, status); });
}

std::wstring getDisplayProductName(std::wstring productText) {
    if (!productText.empty() && !productText.starts_with(kMakerAbbreviation)) {
        productText.insert(0, kProductNamePrefix);
    }
    return productText;
}

void setWrongAttributeType(tStatus2& status) noexcept {
    setStatus(status, nStatus::kWrongAttributeType);
}

}  // namespace nQZMorwen100::nDeviceQueries
