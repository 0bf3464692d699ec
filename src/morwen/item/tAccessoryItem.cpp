#include "morwen/item/tAccessoryItem.h"

#include <algorithm>
#include <utility>

#include "morwen/attributes/Deletion.h"
#include "morwen/driver/ClassAttributes.h"
#include "qz/cpx/NoCase.h"
#include "qzjarvel/nParseUtilities.h"
#include "qzqtafu/tCapabilitiesAccessor.h"

namespace nQZMorwen100 {

using expkit::NotImplException;
using nQZKVQ100::tCapabilitiesAccessor;

namespace {

constexpr RaiseSite kNoSuchConnector{"tAccessoryItem", 76};
constexpr RaiseSite kNoClassFits{"tAccessoryItem", 101};
constexpr RaiseSite kProductDoesNotFit{"tAccessoryItem", 136};
constexpr RaiseSite kProductNotServed{"tAccessoryItem", 149};
constexpr RaiseSite kNoRename{"tAccessoryItem", 337};
constexpr RaiseSite kNoSelfTest{"tAccessoryItem", 407};
constexpr RaiseSite kNoReset{"tAccessoryItem", 412};
constexpr RaiseSite kNoSelfCalibration{"tAccessoryItem", 417};
constexpr RaiseSite kNoFirmwareBegin{"tAccessoryItem", 422};
constexpr RaiseSite kNoFirmwareWrite{"tAccessoryItem", 427};
constexpr RaiseSite kNoFirmwareOperation{"tAccessoryItem", 432};
constexpr RaiseSite kNoFirmwareEnd{"tAccessoryItem", 437};
constexpr RaiseSite kNoFirmwareQuery{"tAccessoryItem", 442};
constexpr RaiseSite kUnknownDeleteMode{"tAccessoryItem", 474};
constexpr RaiseSite kStillAttached{"tAccessoryItem", 488};

std::vector<std::wstring> tokenizeClassAttribute(const std::wstring& list) {
    std::vector<std::wstring> tokens;
    checked([&](tStatus2& status) { nQZJARVEL_1_0::nParseUtilities::tokenize(list, L",", tokens, status); });
    return tokens;
}

/// The product types that fit the connector which the request names.
std::vector<std::wstring> typesForConnector(iStorageSession* session, const PropertyBagHandle& bag) {
    const tSSGUID carrier = toStorageGuid(qz::cpx::wstringToGuid(bag.get(nTag::kParentName)));
    const std::int32_t position = bag.get(nTag::kSlot);

    std::vector<std::wstring> connectors;
    checked([&](tStatus2& status) {
        const tSSGUID carrierClass = openReader(session).getClassIDForObject(carrier, status);
        tCapabilitiesAccessor::getClassStringVtrAttribute(
            {}, carrierClass, nClassAttribute::kAccessoryTypesByConnector, connectors, status);
    });
    if (position < 0 || std::cmp_greater_equal(position, connectors.size()))
        throw expkit::ValidationValueException(kNoSuchConnector);
    return tokenizeClassAttribute(connectors[static_cast<std::size_t>(position)]);
}

bool isOfAnyType(const tSSGUID& productClass, const std::vector<std::wstring>& types) {
    nQZQTAS100::tCaseInsensitiveBasicString own;
    checked([&](tStatus2& status) {
        tCapabilitiesAccessor::getClassStringAttribute({}, productClass, nClassAttribute::kProductType, own,
                                                       status);
    });
    return std::ranges::any_of(
        types, [&](const std::wstring& type) { return qz::cpx::compareNoCase(own.text, type) == 0; });
}

/// The GUID of every real class has a version, in the top four bits of its third field.
bool hasVersion(const tSSGUID& productClass) noexcept {
    return toGuid(productClass).Data3 >> 12 != 0;
}

}  // namespace

tNewItem tAccessoryItem::create(const ItemContext& context, const std::vector<tSSGUID>& classes,
                                const tNewItemRequest& request) {
    const tSSGUID productClass = chooseClass(context, classes, request.bag);
    tCreation creation(context, request);
    const tSSGUID object = createInSandbox(creation, productClass);
    creation.configure<tAccessoryItem>(object, productClass);
    return creation.finish({object}, productClass);
}

tSSGUID tAccessoryItem::chooseClass(const ItemContext& context, const std::vector<tSSGUID>& classes,
                                    const PropertyBagHandle& bag) {
    if (classes.size() == 1) return classes.front();
    const std::vector<std::wstring> types = typesForConnector(context.session, bag);
    const auto chosen = std::ranges::find_if(
        classes, [&](const tSSGUID& each) { return isOfAnyType(each, types) && each != kNullGuid; });
    if (chosen == classes.end() || !hasVersion(*chosen)) throw expkit::ValidationValueException(kNoClassFits);
    return *chosen;
}

tSSGUID tAccessoryItem::createInSandbox(const tCreation& creation, const tSSGUID& productClass) {
    tWriter writer = creation.openSandboxWriter();
    creation.readSimulated();  // Accepted, though the accessory is simulated exactly when its device is.
    const tSSGUID object = creation.createModule(writer, productClass, kProductDoesNotFit);
    return creation.save(writer, object, kProductNotServed);
}

void tAccessoryItem::deleteItem(std::int32_t mode, bool& flag, std::wstring& message) {
    flag = false;
    const tDeleteMode deleteMode = toDeleteMode(mode, kUnknownDeleteMode);
    checked(subject().context.strings, &message, [&](tStatus2& status) {
        tWriter writer(subject().context.session, status);
        finishDeletion(writer, subject().object, deleteMode, status, kStillAttached);
    });
}

bool tAccessoryItem::rename(const std::wstring&, std::uint32_t, ItemId&) {
    throw NotImplException(kNoRename);
}

void tAccessoryItem::selfTest(std::int32_t, bool&, std::wstring&) {
    throw NotImplException(kNoSelfTest);
}

void tAccessoryItem::reset(std::int32_t, std::wstring&) {
    throw NotImplException(kNoReset);
}

void tAccessoryItem::selfCalibrate(std::wstring&) {
    throw NotImplException(kNoSelfCalibration);
}

std::wstring tAccessoryItem::beginFirmwareSession(bool, std::uint32_t) {
    throw NotImplException(kNoFirmwareBegin);
}

void tAccessoryItem::writeFirmwareImage(const std::wstring&, bool, const std::wstring&,
                                        const expkit::BinaryImageHandle&) {
    throw NotImplException(kNoFirmwareWrite);
}

void tAccessoryItem::firmwareSessionOperation(const std::wstring&, bool, const std::wstring&) {
    throw NotImplException(kNoFirmwareOperation);
}

void tAccessoryItem::endFirmwareSession(const std::wstring&) {
    throw NotImplException(kNoFirmwareEnd);
}

void tAccessoryItem::queryFirmwareManager(std::uint32_t&, std::int32_t&, std::wstring&) {
    throw NotImplException(kNoFirmwareQuery);
}

}  // namespace nQZMorwen100
