// The objects of one storage, indexed so that no look-up has to visit them all. Not synchronised.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "Linkage.h"
#include "standin/qzqtafu/StoredObject.h"

namespace standin {

using GuidSet = std::set<tSSGUID>;

/// Where there is room for one object only: a carrier's slot, a device's connector or a PXI slot.
struct Place {
    tSSGUID carrier = {};
    std::wstring device = {};
    std::uint32_t pxiChassis = 0;
    std::uint32_t number = 0;

    friend bool operator<(const Place& left, const Place& right) {
        return std::tie(left.carrier, left.device, left.pxiChassis, left.number) <
               std::tie(right.carrier, right.device, right.pxiChassis, right.number);
    }
};

std::optional<Place> placeOf(const StoredObject& object);

class QZQTAFU_API Contents {
public:
    /// Null when there is no such object.
    ObjectPtr find(const tSSGUID& id) const;
    /// Refuses an unknown object. The reference holds until that object is replaced.
    const StoredObject& at(const tSSGUID& id) const;
    /// Null when the name is free.
    const StoredObject* named(tStorageClass nameSpace, const std::wstring& name) const;

    const GuidSet& ofClass(tStorageClass storageClass) const;
    const GuidSet& childrenOf(const tSSGUID& parent) const;
    const GuidSet& dependentsOf(const StoredObject& device) const;
    const GuidSet& occupantsOf(const Place& place) const;

    /// Null removes the object.
    void replace(const tSSGUID& id, ObjectPtr object);

    /// In no particular order.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const auto& entry : objects_) visit(*entry.second);
    }

private:
    template <class Key>
    using Index = std::map<Key, GuidSet>;

    struct GuidHash {
        std::size_t operator()(const tSSGUID& id) const noexcept { return id.words[0]; }
    };

    template <class Visit>
    void forEachIndex(const StoredObject& object, Visit visit);

    std::unordered_map<tSSGUID, ObjectPtr, GuidHash> objects_;
    Index<std::pair<tStorageClass, std::wstring>> byName_;
    Index<tStorageClass> byClass_;
    Index<tSSGUID> byParent_;
    Index<std::wstring> byReference_;
    Index<Place> byPlace_;
};

}  // namespace standin
