#include "standin/qzqtafu/Contents.h"

#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Text.h"

namespace standin {
namespace {

// What -1 becomes when it is stored as a slot or a position.
constexpr std::uint32_t kNowhere = 0xFFFFFFFF;

template <class Key>
const GuidSet& lookUp(const std::map<Key, GuidSet>& index, const Key& key) {
    static const GuidSet kNobody;
    const auto found = index.find(key);
    return found == index.end() ? kNobody : found->second;
}

}  // namespace

std::optional<Place> placeOf(const StoredObject& object) {
    const Family& family = object.family();
    const auto number = [&](tAttributeID attribute) {
        return valueOr(object.attributes, attribute, kNowhere);
    };

    if (family.slot != attributes::kNone)
        return Place{.carrier = object.parent, .number = number(family.slot)};
    if (family.position != attributes::kNone) {
        const Names devices = object.references();
        if (devices.empty() || number(family.position) == kNowhere) return std::nullopt;
        return Place{.device = folded(devices.front()), .number = number(family.position)};
    }
    const std::uint32_t chassis = number(attributes::kPxiChassis);
    const std::uint32_t slot = number(attributes::kPxiSlot);
    if (chassis == 0 || chassis == kNowhere || slot == 0 || slot == kNowhere) return std::nullopt;
    return Place{.pxiChassis = chassis, .number = slot};
}

ObjectPtr Contents::find(const tSSGUID& id) const {
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second;
}

const StoredObject& Contents::at(const tSSGUID& id) const {
    const auto found = objects_.find(id);
    require(found != objects_.end(), statuses::kNoSuchObject);
    return *found->second;
}

const StoredObject* Contents::named(tStorageClass nameSpace, const std::wstring& name) const {
    const GuidSet& holders = lookUp(byName_, {nameSpace, folded(name)});
    return holders.empty() ? nullptr : &at(*holders.begin());
}

const GuidSet& Contents::ofClass(tStorageClass storageClass) const {
    return lookUp(byClass_, storageClass);
}

const GuidSet& Contents::childrenOf(const tSSGUID& parent) const {
    return lookUp(byParent_, parent);
}

const GuidSet& Contents::dependentsOf(const StoredObject& device) const {
    return lookUp(byReference_, device.family().isHardware() ? folded(device.name) : std::wstring());
}

const GuidSet& Contents::occupantsOf(const Place& place) const {
    return lookUp(byPlace_, place);
}

template <class Visit>
void Contents::forEachIndex(const StoredObject& object, Visit visit) {
    visit(byName_, std::pair(object.family().nameSpace(), folded(object.name)));
    visit(byClass_, object.storageClass());
    if (object.parent != tSSGUID{}) visit(byParent_, object.parent);
    for (const std::wstring& device : object.references()) visit(byReference_, folded(device));
    if (const std::optional<Place> place = placeOf(object)) visit(byPlace_, *place);
}

void Contents::replace(const tSSGUID& id, ObjectPtr object) {
    // `id` may be part of the old object, which therefore lives to the end.
    const ObjectPtr old = find(id);
    if (old) {
        forEachIndex(*old, [&](auto& index, const auto& key) {
            const auto entry = index.find(key);
            if (entry == index.end()) return;
            entry->second.erase(id);
            if (entry->second.empty()) index.erase(entry);
        });
        objects_.erase(id);
    }
    if (object) {
        forEachIndex(*object, [&](auto& index, const auto& key) { index[key].insert(id); });
        objects_.emplace(id, std::move(object));
    }
}

}  // namespace standin
