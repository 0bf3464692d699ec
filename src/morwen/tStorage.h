// The expert's item factory over the configuration storage. It lists the objects that are served, builds
// their items, and creates new objects on request. It keeps no item itself.
#pragma once

#include <string>
#include <vector>

#include "expkit/cache/ItemFactory.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Types.h"
#include "morwen/driver/tFirmwareSessionTable.h"
#include "morwen/item/tNewItem.h"

namespace nQZMorwen100 {

struct tNewItemRequest;

/// The three services, and the factory itself, must outlive the items.
class tStorage final : public expkit::ItemFactory {
public:
    tStorage(iStorageSession* session, expkit::NotificationHandler* notifier,
             const tExpertStringResources* strings) noexcept
        : context_{session, strings, notifier, &firmwareSessions_} {}

    std::vector<ItemId> enumerateItemIds() override;
    /// What `enumerateItemIds` lists, as `reader` sees it. Throws QuentaException.
    static std::vector<ItemId> servedObjects(const tReader& reader);
    expkit::BuiltItems createItems(const std::vector<ItemId>& ids) override;

    /// Throws unless the item that the bag describes could be created. Changes nothing.
    void validateNewItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& message) const;
    /// Throws unless the object is stored, and found there again.
    tNewItem createNewItem(const PropertyBagHandle& bag, std::wstring& message) const;

private:
    /// Whatever it answers counts only if `status` holds no error. `gone` when the object is no longer
    /// served.
    expkit::SharedPtr<expkit::Item> createItem(const ItemId& id, tStatus2& status, bool& gone) const;
    tNewItem serve(const tNewItemRequest& request) const;

    tFirmwareSessionTable firmwareSessions_;
    const ItemContext context_;
};

}  // namespace nQZMorwen100
