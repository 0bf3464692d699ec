#include "qzqtafu/nStorageSession.h"

#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/Seating.h"
#include "standin/qzqtafu/View.h"

namespace nQZKVQ100 {

using namespace standin;

namespace {

ProductPtr productOf(const tSSGUID& productClass) {
    ProductPtr product = findProduct(productClass);
    require(product != nullptr, statuses::kNoSuchObject);
    return product;
}

tSSGUID createIn(Transaction& transaction, const ProductPtr& product, const StoredObject& carrier,
                 std::uint32_t slot);

/// Real hardware that is only declared is absent until somebody plugs it in.
tSSGUID create(Transaction& transaction, StoredObject object, const std::wstring& baseName, bool simulated) {
    object.id = freshGuid();
    object.name = uniqueName(transaction.contents(), object.family().nameSpace(), baseName);
    object.simulated = simulated;
    object.present = simulated;
    transaction.put(object);

    std::uint32_t slot = 0;
    for (const tSSGUID& part : object.product->builtIn)
        createIn(transaction, productOf(part), object, ++slot);
    return object.id;
}

tSSGUID createIn(Transaction& transaction, const ProductPtr& product, const StoredObject& carrier,
                 std::uint32_t slot) {
    StoredObject object = StoredObject::of(product);
    seat(object, carrier, slot);
    const std::wstring baseName =
        carrier.name + std::wstring(product->family.namePrefix) + std::to_wstring(slot);
    return create(transaction, std::move(object), baseName, carrier.simulated);
}

}  // namespace

namespace nStorageSessionMultiClass {

bool isPresent(const Reader& reader, const tSSGUID& object, tStatus2& status) {
    return objectCall("isPresent", reader, object, status,
                      [](const StoredObject& found) { return found.present; });
}

std::uint32_t getProductNumberForAPI(const Reader& reader, const tSSGUID& object, tStatus2& status) {
    return objectCall("getProductNumberForAPI", reader, object, status,
                      [](const StoredObject& found) { return found.product->number; });
}

void appendDependentObjects(const Reader& reader, const tSSGUID& object, tStorageClass dependentClass,
                            std::vector<tSSGUID>& dependents, tStatus2& status) {
    readCall("appendDependentObjects", reader, status, [&](const Contents& contents) {
        for (const tSSGUID& dependent : contents.dependentsOf(contents.at(object))) {
            if (contents.at(dependent).storageClass() == dependentClass) dependents.push_back(dependent);
        }
    });
}

tSSGUID getObjectGUIDFromNameInNamespace(const Reader& reader, tStorageClass storageClass,
                                         const std::wstring& name, tStatus2& status) {
    return readCall("getObjectGUIDFromNameInNamespace", reader, status, [&](const Contents& contents) {
        const StoredObject* found = contents.named(familyOf(storageClass).nameSpace(), name);
        require(found != nullptr, statuses::kNoSuchObject);
        return found->id;
    });
}

tSSGUID createProduct(Writer& writer, const tSSGUID& productClass, bool simulated, tStatus2& status) {
    return writeCall("createProduct", writer, status, [&](Transaction& transaction) {
        const ProductPtr product = productOf(productClass);
        if (product->family.needsCarrier()) return tSSGUID{};
        return create(transaction, StoredObject::of(product), std::wstring(product->family.namePrefix) + L"1",
                      simulated);
    });
}

tSSGUID createModuleProduct(Writer& writer, const tSSGUID& productClass, const tSSGUID& carrier,
                            std::int32_t slot, tStatus2& status) {
    return writeCall("createModuleProduct", writer, status, [&](Transaction& transaction) {
        const ProductPtr product = productOf(productClass);
        const StoredObject& parent = transaction.contents().at(carrier);
        if (!fitsInto(*product, *parent.product)) return tSSGUID{};
        require(slot >= 0, statuses::kNoSuchSlot);
        return createIn(transaction, product, parent, static_cast<std::uint32_t>(slot));
    });
}

}  // namespace nStorageSessionMultiClass

bool nStorageSessionModularInstr::isIVISimulated(const Reader& reader, const tSSGUID& object,
                                                 tStatus2& status) {
    return objectCall("isIVISimulated", reader, object, status,
                      [](const StoredObject& found) { return found.iviSimulated; });
}

std::uint32_t nStorageSessionRelvane::getRelvaneDeviceSlot(const Reader& reader, const tSSGUID& object,
                                                           tStatus2& status) {
    return objectCall("getRelvaneDeviceSlot", reader, object, status, [](const StoredObject& found) {
        return valueOr<std::uint32_t>(found.attributes, attributes::kRelvaneDeviceSlot);
    });
}

namespace nStorageSessionYARVOCable {

bool isConnectedToYARVOCable(const Reader& reader, const tSSGUID& cable, const tSSGUID& device,
                             tStatus2& status) {
    return readCall("isConnectedToYARVOCable", reader, status, [&](const Contents& contents) {
        require(contents.at(cable).storageClass() == classes::kCable, statuses::kInvalidArgument);
        return contents.dependentsOf(contents.at(device)).contains(cable);
    });
}

void connectToYARVOCable(Writer& writer, const tSSGUID& cable, const tSSGUID& device, tStatus2& status) {
    writeCall("connectToYARVOCable", writer, status, [&](Transaction& transaction) {
        transaction.setOnCable(cable, transaction.contents().at(device).name, true);
    });
}

void disconnectFromYARVOCable(Writer& writer, const tSSGUID& cable, const tSSGUID& device, tStatus2& status) {
    writeCall("disconnectFromYARVOCable", writer, status, [&](Transaction& transaction) {
        transaction.setOnCable(cable, transaction.contents().at(device).name, false);
    });
}

}  // namespace nStorageSessionYARVOCable

}  // namespace nQZKVQ100
