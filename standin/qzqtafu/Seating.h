// How a new object is put into its carrier, whether the driver creates it or a rig describes it.
#pragma once

#include <cstdint>

#include "standin/qzqtafu/StoredObject.h"

namespace standin {

inline void seat(StoredObject& object, const StoredObject& carrier, std::uint32_t slot) {
    const Family& family = object.family();
    object.parent = carrier.id;
    if (family.slot != attributes::kNone) object.attributes[family.slot] = slot;
    if (family.storageClass == classes::kAccessory) {
        object.attributes[family.connection] = Text{carrier.name};
        object.attributes[family.position] = slot;
    }
}

}  // namespace standin
