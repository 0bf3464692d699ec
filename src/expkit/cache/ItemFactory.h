// Where an item cache gets its items. The cache calls it under its item lock.
#pragma once

#include <exception>
#include <utility>
#include <vector>

#include "expkit/cache/Item.h"
#include "expkit/cache/SharedPtr.h"

namespace expkit {

/// What a factory made of the identifiers that it was asked for.
struct BuiltItems {
    /// In the order asked, without those that could not be built. No pointer is empty.
    std::vector<SharedPtr<Item>> items;
    /// Asked for, but no longer served: there is nothing to try again.
    std::vector<ItemId> gone;
    /// Asked for and still served, but not built, each with what stopped it; in the order asked.
    std::vector<std::pair<ItemId, std::exception_ptr>> failed;
};

class ItemFactory {
public:
    virtual ~ItemFactory() = default;

    /// Every item that could be built now.
    virtual std::vector<ItemId> enumerateItemIds() = 0;

    /// An identifier that is neither built nor gone may be built at a later try.
    virtual BuiltItems createItems(const std::vector<ItemId>& ids) = 0;

    /// The cache has put a complete item in place of `id`'s, which was built short, and the two differ; or it
    /// has built at last an item that it could not build before.
    virtual void replaced(const ItemId& /*id*/) noexcept {}
};

}  // namespace expkit
