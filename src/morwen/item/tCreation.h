// One attempt to create an item. The new object is built in a sandbox, where a temporary item validates and
// applies the request; only a creation that gets through all of that is copied into the storage.
#pragma once

#include <string>
#include <vector>

#include "expkit/cache/Item.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/item/tNewItem.h"
#include "qzqtafu/tStorageSandbox.h"

namespace nQZMorwen100 {

/// What the framework asked for.
struct tNewItemRequest {
    enum class tPurpose { kValidate, kCreate };

    tPurpose purpose;
    const PropertyBagHandle& bag;
    TagSet& handled;  ///< Gains the tags that are used.
    std::wstring& message;
};

class tCreation {
public:
    tCreation(const ItemContext& context, const tNewItemRequest& request);

    tWriter openSandboxWriter() const { return openWriter(sandboxContext_.session); }

    /// Whether the request asks for a simulated product.
    bool readSimulated() const;

    /// Creates the product in the carrier and the slot that the request names.
    tSSGUID createModule(tWriter& writer, const tSSGUID& productClass, RaiseSite doesNotFit) const;

    /// Saves the new object in the sandbox, and answers the GUID that it has from now on.
    tSSGUID save(tWriter& writer, const tSSGUID& object, RaiseSite notServed) const;

    /// Lets a temporary item take the request's values. The sandbox's writer must be closed.
    template <class Item>
    void configure(const tSSGUID& object, const tSSGUID& productClass) const {
        tStatus2 status;
        Item item(sandboxContext_, object, productClass, status);
        nStatus::tStatusHolder::checkAndThrow(status);
        configure(item, object);
    }

    /// `sources` is the new object, of `productClass`, followed by those that came with it. A creation
    /// answers the object as it is in the storage; a validation only asks whether the storage would take
    /// them, and answers nothing.
    tNewItem finish(const std::vector<tSSGUID>& sources, const tSSGUID& productClass);

private:
    void configure(expkit::Item& item, const tSSGUID& object) const;

    /// The request, with each stored object that it names by GUID named by the GUID of its copy, as the
    /// temporary item in the sandbox needs.
    PropertyBagHandle inSandbox(const PropertyBagHandle& bag) const;

    const ItemContext context_;
    const tNewItemRequest request_;
    nQZKVQ100::tStorageSandbox sandbox_;
    const ItemContext sandboxContext_;
};

}  // namespace nQZMorwen100
