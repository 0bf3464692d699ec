#include "standin/qzqtafu/Rules.h"

#include <algorithm>

namespace standin {
namespace {

bool isNameCharacter(wchar_t character) {
    constexpr wchar_t kFirstBeyondAscii = 0x80;
    return (character >= L'a' && character <= L'z') || (character >= L'A' && character <= L'Z') ||
           (character >= L'0' && character <= L'9') || character == L'_' || character == L'-' ||
           character == L' ' || character >= kFirstBeyondAscii;
}

std::size_t connectorCount(const Product& product) {
    const Names* connectors = findValue<Names>(product.capabilities, capabilities::kConnectors);
    return connectors ? connectors->size() : 0;
}

bool placeExists(const Contents& contents, const Family& family, const Place& place) {
    if (const ObjectPtr carrier = contents.find(place.carrier)) {
        return place.number >= 1 &&
               place.number <= valueOr<std::uint32_t>(carrier->product->capabilities, family.slotCount);
    }
    const StoredObject* device = contents.named(classes::kDevice, place.device);
    return !device || place.number < connectorCount(*device->product);
}

bool mixesSimulation(const Contents& contents, const StoredObject& object) {
    const auto differs = [&](const StoredObject* other) {
        return other && other->simulated != object.simulated;
    };
    if (object.storageClass() == classes::kCable) {
        return std::ranges::any_of(object.references(), [&](const std::wstring& name) {
            return differs(contents.named(classes::kDevice, name));
        });
    }
    return std::ranges::any_of(contents.dependentsOf(object), [&](const tSSGUID& id) {
        const StoredObject& dependent = contents.at(id);
        return dependent.storageClass() == classes::kCable && differs(&dependent);
    });
}

}  // namespace

std::int32_t checkName(const Contents& contents, const StoredObject& object, const std::wstring& name) {
    if (name.empty()) return statuses::kNameIsEmpty;
    if (name.front() == L'_') return statuses::kNameBeginsWithUnderscore;
    if (name.front() == L' ' || name.back() == L' ') return statuses::kNameHasOuterBlank;
    if (!std::ranges::all_of(name, isNameCharacter)) return statuses::kNameHasBadCharacter;
    const StoredObject* holder = contents.named(object.family().nameSpace(), name);
    return holder && holder->id != object.id ? statuses::kNameTaken : 0;
}

std::int32_t checkPlacement(const Contents& contents, const StoredObject& object) {
    if (const std::optional<Place> place = placeOf(object)) {
        if (!placeExists(contents, object.family(), *place)) return statuses::kNoSuchSlot;
        if (contents.occupantsOf(*place).size() > 1) return statuses::kSlotTaken;
    }
    return mixesSimulation(contents, object) ? statuses::kCableMixesSimulation : 0;
}

std::int32_t checkLegality(const Contents& contents, const StoredObject& object) {
    for (const std::wstring& device : object.references()) {
        if (!contents.named(classes::kDevice, device)) return statuses::kNamesMissingDevice;
    }
    return checkPlacement(contents, object);
}

bool fitsInto(const Product& product, const Product& carrier) {
    if (product.family.storageClass != classes::kAccessory)
        return product.family.carrier == carrier.family.storageClass;
    return carrier.family.storageClass != classes::kAccessory && connectorCount(carrier) > 0;
}

bool canBeDeleted(const StoredObject& object) {
    const auto bus = valueOr<std::int32_t>(object.product->capabilities, capabilities::kBus);
    return !object.family().isHardware() || !object.present || object.simulated ||
           bus == capabilities::kNetworkBus;
}

std::wstring uniqueName(const Contents& contents, tStorageClass nameSpace, const std::wstring& base) {
    const std::wstring stem = base.substr(0, base.find_last_not_of(L"0123456789") + 1);
    std::wstring name = base;
    for (int number = 1; contents.named(nameSpace, name); ++number) name = stem + std::to_wstring(number);
    return name;
}

}  // namespace standin
