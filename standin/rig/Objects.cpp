#include "standin/rig/Objects.h"

#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/Seating.h"
#include "standin/qzqtafu/Text.h"
#include "standin/rig/Products.h"
#include "standin/rig/Values.h"

namespace standin::rig {
namespace {

const StoredObject* findNamed(const Contents& contents, const std::wstring& name) {
    for (const tStorageClass nameSpace :
         {classes::kDevice, classes::kCable, classes::kTask, classes::kChannel}) {
        if (const StoredObject* object = contents.named(nameSpace, name)) return object;
    }
    return nullptr;
}

void readSeat(const Contents& contents, Record& record, StoredObject& object) {
    const bool unseated = object.family().needsCarrier() && object.parent == tSSGUID{};
    if (!unseated && !record.find("parent")) return;

    const Field parent = record.get("parent");
    const StoredObject* carrier = findNamed(contents, valueOf<std::wstring>(parent));
    if (!carrier) parent.fail("is not an object of this rig");
    parent.expect(fitsInto(*object.product, *carrier->product), "cannot carry this product");
    seat(object, *carrier, object.family().needsCarrier() ? valueOf<std::uint32_t>(record.get("slot")) : 0);
}

}  // namespace

const StoredObject& objectNamed(const Contents& contents, std::string_view name) {
    const StoredObject* object = findNamed(contents, fromUtf8(name));
    if (!object) throw std::runtime_error(std::string(name) + ": is not an object of this rig");
    return *object;
}

std::vector<ObjectPtr> allObjects(const Contents& contents) {
    std::vector<ObjectPtr> objects;
    for (const Family& family : kFamilies) {
        for (const tSSGUID& id : contents.ofClass(family.storageClass)) objects.push_back(contents.find(id));
    }
    return objects;
}

tSSGUID addObject(Transaction& storage, const std::string& name, const Field& field,
                  const Catalogue& catalogue) {
    StoredObject object = StoredObject::of(readProductName(Record(field).get("product"), catalogue));
    object.name = fromUtf8(name);
    const std::int32_t reason = checkName(storage.contents(), object, object.name);
    field.expect(reason == 0,
                 reason == statuses::kNameTaken ? "has a name that is taken" : "has a malformed name");

    // An object that has been renamed may still have the GUID that goes with this name.
    std::string seed = "object " + object.product->name + '/' + name;
    while (storage.contents().find(guidFromSeed(seed))) seed += '\'';
    object.id = guidFromSeed(seed);
    storage.put(object);
    return object.id;
}

void editObject(Transaction& storage, tSSGUID id, const Field& field) {
    storage.edit(id, [&](StoredObject& object) {
        Record record(field);
        if (const std::optional<Field> product = record.find("product")) {
            product->expect(valueOf<std::string>(*product) == object.product->name, "cannot be changed");
        }
        readSeat(storage.contents(), record, object);
        readIfGiven(record, "present", object.present);
        readIfGiven(record, "simulated", object.simulated);
        readIfGiven(record, "iviSimulated", object.iviSimulated);
        readIfGiven(record, "invalidState", object.invalidState);
        readIfGiven(record, "attributes", object.attributes, Vocabulary(kStoredTerms));

        // The changed device is a new one, so that undoing the transaction brings the old one back.
        if (const std::optional<Field> device = record.find("device")) {
            DeviceState state = object.device->copy();
            read(*device, state);
            object.device = std::make_shared<Device>(std::move(state));
        }
        record.finish();
    });
}

Json toJson(const Contents& contents, const StoredObject& object) {
    const ObjectPtr parent = contents.find(object.parent);
    return {
        {"id", guidText(object.id)},
        {"product", object.product->name},
        {"parent", parent ? Json(toUtf8(parent->name)) : Json()},
        {"present", object.present},
        {"simulated", object.simulated},
        {"iviSimulated", object.iviSimulated},
        {"invalidState", object.invalidState},
        {"attributes", toJson(object.attributes, kStoredTerms)},
        {"device", toJson(object.device->copy())},
    };
}

}  // namespace standin::rig
