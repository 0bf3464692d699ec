// Where an item cache gets its items. The cache calls it under its item lock.
#pragma once

#include <vector>

#include "expkit/cache/Item.h"
#include "expkit/cache/SharedPtr.h"

namespace expkit {

class ItemFactory {
public:
    virtual ~ItemFactory() = default;

    /// Every item that could be built now.
    virtual std::vector<ItemId> enumerateItemIds() = 0;

    /// The items in the order of `ids`, without those that cannot be built. No pointer is empty.
    virtual std::vector<SharedPtr<Item>> createItems(const std::vector<ItemId>& ids) = 0;
};

}  // namespace expkit
