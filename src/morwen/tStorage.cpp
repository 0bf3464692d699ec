#include "morwen/tStorage.h"

#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "morwen/driver/QuentaException.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/item/NewItemClass.h"
#include "morwen/item/tAccessoryItem.h"
#include "morwen/item/tQuentaItem.h"

namespace nQZMorwen100 {

using tItemPtr = expkit::SharedPtr<expkit::Item>;
using tPurpose = tNewItemRequest::tPurpose;

std::vector<ItemId> tStorage::enumerateItemIds() {
    return servedObjects(openReader(context_.session));
}

std::vector<ItemId> tStorage::servedObjects(const tReader& reader) {
    std::vector<ItemId> ids;
    for (const tStorageClass storageClass : nStorageClass::kSupportedStorageClasses) {
        std::vector<tSSGUID> objects;
        checked(
            [&](tStatus2& status) { reader.appendObjectsForStorageClass(storageClass, objects, status); });
        for (const tSSGUID& object : objects) {
            // One that cannot be looked at now is listed all the same: the cache tries it until it is built.
            if (nDeviceQueries::getStanding(reader, object) != nDeviceQueries::tStanding::kNotServed) {
                ids.push_back(toItemId(object));
            }
        }
    }
    return ids;
}

expkit::BuiltItems tStorage::createItems(const std::vector<ItemId>& ids) {
    expkit::BuiltItems built;
    std::vector<tItemPtr>& items = built.items;
    items.reserve(ids.size());
    for (const ItemId& id : ids) {
        // One object that cannot become an item must not cost the others theirs.
        tStatus2 status;
        tItemPtr item;
        bool gone = false;
        std::exception_ptr failure;
        try {
            item = createItem(id, status, gone);
        } catch (const expkit::HResultException&) {
            setStatus(status, nStatus::kInternalError);
            failure = std::current_exception();
        } catch (const nStatus::QuentaException& failed) {
            nStatus::mergeStatus2(failed.getStatus(), status);
        }
        if (status.isNotFatal()) {
            items.push_back(std::move(item));
        } else if (gone) {
            built.gone.push_back(id);
        } else {
            built.failed.emplace_back(
                id, failure ? failure : std::make_exception_ptr(nStatus::QuentaException(status)));
        }
    }
    return built;
}

tItemPtr tStorage::createItem(const ItemId& id, tStatus2& status, bool& gone) const {
    const tSSGUID object = toStorageGuid(qz::cpx::wstringToGuid(id));
    tStorageClass storageClass{};
    tSSGUID productClass;
    {
        const tReader reader(context_.session, status);
        storageClass = reader.getStorageClassForObject(object, status);
        productClass = reader.getClassIDForObject(object, status);
        const nDeviceQueries::tStanding standing = nDeviceQueries::getStanding(reader, object);
        gone = standing == nDeviceQueries::tStanding::kNotServed;
        if (standing != nDeviceQueries::tStanding::kServed) setStatus(status, nStatus::kObjectNotServed);
    }
    if (status.isFatal()) return {};

    std::unique_ptr<expkit::Item> item;
    if (storageClass == nStorageClass::kAccessory) {
        item.reset(new (std::nothrow) tAccessoryItem(context_, object, productClass, status));
    } else {
        item.reset(new (std::nothrow) tQuentaItem(context_, object, productClass, status));
    }
    if (!item) setStatus(status, nStatus::kObjectNotServed);
    return tItemPtr(std::move(item));
}

void tStorage::validateNewItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& message) const {
    serve({tPurpose::kValidate, bag, handled, message});
}

tNewItem tStorage::createNewItem(const PropertyBagHandle& bag, std::wstring& message) const {
    TagSet handled;
    return serve({tPurpose::kCreate, bag, handled, message});
}

tNewItem tStorage::serve(const tNewItemRequest& request) const {
    const std::vector<tSSGUID> classes = nDeviceQueries::getClassIDsForNewItem(request);
    const tStorageClass category = nDeviceQueries::getCategory(classes.front());
    if (category == nStorageClass::kAccessory) return tAccessoryItem::create(context_, classes, request);

    // A switch card comes with its device, and cannot be created on its own.
    const bool refused = category == nStorageClass::kRelvaneCard ||
                         nStorageClass::isAmong(category, nStorageClass::kNotCreatable);
    if (!refused && nStorageClass::isServed(category)) return tQuentaItem::create(context_, classes, request);

    if (request.purpose == tPurpose::kValidate) throw expkit::ValidationValueException();
    if (refused) throw expkit::NotImplException();
    throw expkit::FailException();
}

}  // namespace nQZMorwen100
