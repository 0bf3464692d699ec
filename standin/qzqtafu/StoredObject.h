// One object of the storage. Once stored it never changes: a write stores a changed copy in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "standin/qzqtafu/Catalogue.h"

namespace standin {

struct StoredFields {
    tSSGUID id;
    ProductPtr product;
    std::wstring name;
    tSSGUID parent;
    bool present = true;
    bool simulated = false;
    bool iviSimulated = false;
    std::int32_t invalidState = 0;
    Attributes attributes;

    friend bool operator==(const StoredFields&, const StoredFields&) = default;
};

/// Its device is no part of the storage: every copy shares it, and comparison ignores it.
struct StoredObject : StoredFields {
    std::shared_ptr<Device> device;

    static StoredObject of(const ProductPtr& product) {
        StoredObject object;
        object.product = product;
        object.attributes = product->attributes;
        object.device = std::make_shared<Device>(product->device);
        return object;
    }

    const Family& family() const noexcept { return product->family; }
    tStorageClass storageClass() const noexcept { return family().storageClass; }

    /// The names of the devices that it depends on.
    Names references() const {
        if (storageClass() == classes::kCable) return valueOr<Names>(attributes, attributes::kCableDevices);
        const Text* device = findValue<Text>(attributes, family().connection);
        return device && !device->text.empty() ? Names{device->text} : Names{};
    }
};

using ObjectPtr = std::shared_ptr<const StoredObject>;

}  // namespace standin
