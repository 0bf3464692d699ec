// The products that the driver knows, with their capability tables.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Linkage.h"
#include "standin/qzqtafu/Attributes.h"
#include "standin/qzqtafu/Device.h"
#include "standin/qzqtafu/Family.h"

namespace standin {

struct Product {
    tSSGUID id;
    std::string name;
    Family family{};
    std::uint32_t number = 0;
    bool withdrawn = false;  ///< Its number and its type are recognised, but lead to no class.
    Attributes capabilities;

    // What each object of the product starts with.
    Attributes attributes;
    DeviceState device;
    std::vector<tSSGUID> builtIn;  ///< The products that a new one gets in its first slots.
};

using ProductPtr = std::shared_ptr<const Product>;
using Catalogue = std::map<tSSGUID, ProductPtr>;

QZQTAFU_API void setCatalogue(Catalogue catalogue) noexcept;

/// Null when there is no such product.
QZQTAFU_API ProductPtr findProduct(const tSSGUID& id);

/// The type by which an observer subscribes to the objects of this class: the null GUID for none.
QZQTAFU_API tSSGUID subscriptionTypeOf(tStorageClass storageClass) noexcept;

}  // namespace standin
