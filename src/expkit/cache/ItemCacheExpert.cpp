#include "expkit/cache/ItemCacheExpert.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "expkit/com/HResultException.h"

namespace expkit {
namespace {

constexpr RaiseSite kRefreshQueued{"ItemCacheExpert", 126};

/// Deletion in any other mode leaves the item in place.
constexpr std::int32_t kFirstRemovingMode = 0;
constexpr std::int32_t kLastRemovingMode = 2;

struct AsyncAttributeUpdater {
    /// The framework waits for the notification, so it is sent whether or not a value moved, and also when
    /// the update failed: the framework then reads the item again, and hears of the failure.
    void run() const {
        try {
            item->updateTags(tags);
        } catch (...) {
        }
        changed->send();
    }

    std::shared_ptr<PreparedNotification> changed;
    SharedPtr<Item> item;
    TagVector tags;
};

/// An element of a list has the mode of the list's first element, the only one sure to be registered.
TagVector dynamicTagsAmong(const TagVector& tags, const Item& item) {
    TagVector dynamic;
    std::ranges::copy_if(tags, std::back_inserter(dynamic), [&](std::uint32_t tag) {
        return item.getTagKind(propertyOf(tag)) == Mode::kDynamic;
    });
    return dynamic;
}

}  // namespace

/// What a refresh could not read, the cache reads again at its next update, and from then on about once a
/// second. `wasShort` is whether the item was so before the request.
void ItemCacheExpert::checkRead(Item& item, bool wasShort) noexcept {
    if (wasShort || !item.isRefreshedShort()) return;
    try {
        cache_.itemChanged(item.getName());
    } catch (...) {
        // With no memory for its name, the next request for it reads it again.
        item.markStale();
    }
}

BagPtr ItemCacheExpert::freshProperties(Item& item) {
    const bool wasShort = item.isRefreshedShort();
    item.refreshIfStale();
    checkRead(item, wasShort);
    return item.getProperties().bag();
}

SharedPtr<Item> ItemCacheExpert::lookUp(const ItemId& name, std::uint64_t since) {
    try {
        cache_.update();
        return cache_.getItem(name);
    } catch (const ItemNotExistException&) {
        lookups_->missing(name, since);
        throw;
    } catch (...) {
        lookups_->abandoned(since);
        throw;
    }
}

SharedPtr<Item> ItemCacheExpert::currentItem(const ItemId& name) {
    if (!lookups_) {
        cache_.update();
        return cache_.getItem(name);
    }
    const std::uint64_t since = lookups_->lookingUp();
    SharedPtr<Item> item = lookUp(name, since);
    const bool found = lookups_->found(name, since);
    if (!lookups_->answered(name, since) || !found) throw ItemNotExistException();
    return item;
}

template <class Read>
auto ItemCacheExpert::readItem(const ItemId& name, Read read)
    -> std::invoke_result_t<Read&, const SharedPtr<Item>&> {
    if (!lookups_) {
        cache_.update();
        return read(cache_.getItem(name));
    }
    const std::uint64_t since = lookups_->lookingUp();
    const SharedPtr<Item> item = lookUp(name, since);
    if (!lookups_->found(name, since)) {
        lookups_->abandoned(since);
        throw ItemNotExistException();
    }
    // A read that fails hands the item over too, as a framework that named it keeps it. One that failed, or
    // promised news, of an object that went meanwhile, answers that it does not exist.
    const auto answer = [&] {
        try {
            return read(item);
        } catch (...) {
            if (!lookups_->answered(name, since)) throw ItemNotExistException();
            throw;
        }
    };
    const auto handOver = [&] {
        if (!lookups_->answered(name, since)) throw ItemNotExistException();
    };
    if constexpr (std::is_void_v<std::invoke_result_t<Read&, const SharedPtr<Item>&>>) {
        answer();
        handOver();
    } else {
        auto made = answer();
        handOver();
        return made;
    }
}

std::vector<SharedPtr<Item>> ItemCacheExpert::currentItems() {
    cache_.update();
    return cache_.getAllItems();
}

void ItemCacheExpert::getAllItemProperties(std::vector<BagPtr>& bags, std::vector<SharedPtr<Item>>* items) {
    std::vector<SharedPtr<Item>> all = currentItems();
    bags.reserve(bags.size() + all.size());
    for (const SharedPtr<Item>& item : all) bags.push_back(freshProperties(*item));
    if (items)
        items->insert(items->end(), std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()));
}

BagPtr ItemCacheExpert::getItemProperties(const ItemId& name) {
    return readItem(name, [&](const SharedPtr<Item>& item) { return freshProperties(*item); });
}

BagPtr ItemCacheExpert::getItemPropertiesForTags(const ItemId& name, const TagVector& tags,
                                                 bool asynchronous) {
    return readItem(name, [&](const SharedPtr<Item>& item) {
        const bool wasShort = item->isRefreshedShort();
        item->markStale();
        item->refreshIfStale();
        checkRead(*item, wasShort);

        if (const TagVector dynamic = dynamicTagsAmong(tags, *item); !dynamic.empty()) {
            if (asynchronous) {
                // "Pending" promises a notification, so all that it needs is in hand before the answer.
                TaskHandle task = makeTask(AsyncAttributeUpdater{
                    handler_.prepare(NotificationKind::kChanged, {item->getName()}), item, tags});
                if (task.empty() || !queue_.enqueue(std::move(task))) throw std::bad_alloc();
                throw RefreshPendingException(kRefreshQueued);
            }
            if (item->updateTags(dynamic)) handler_.notifyItem(NotificationKind::kChanged, name);
        }
        return item->getProperties().bag();
    });
}

void ItemCacheExpert::setLanguage(std::uint32_t languageId) {
    for (const SharedPtr<Item>& item : currentItems()) item->onLanguageChanged(languageId);
}

void ItemCacheExpert::renameItem(const ItemId& name, const std::wstring& newName, std::uint32_t flags,
                                 ItemId& otherItem) {
    currentItem(name)->rename(newName, flags, otherItem);
    if (otherItem.empty()) return;
    try {
        cache_.getItem(otherItem)->markStale();
    } catch (...) {
        // The rename is done, and an item that is not cached, or could not be built, has no old name to
        // forget.
    }
}

void ItemCacheExpert::validateItemProperties(const ItemId& name, const PropertyBagHandle& bag,
                                             TagSet& handled, std::wstring& text) {
    currentItem(name)->validateProperties(bag, bag.modifiedTags(), handled, text);
}

void ItemCacheExpert::applyItemProperties(const ItemId& name, const PropertyBagHandle& bag, bool& applyFlag,
                                          std::wstring& text) {
    currentItem(name)->applyProperties(bag, bag.modifiedTags(), applyFlag, text);
}

void ItemCacheExpert::getItemDynamicTags(const ItemId& name, TagSet& tags) {
    readItem(name, [&](const SharedPtr<Item>& item) {
        const bool wasShort = item->isRefreshedShort();
        item->getDynamicTags(tags);
        checkRead(*item, wasShort);
    });
}

void ItemCacheExpert::selfTestItem(const ItemId& name, std::int32_t mode, bool& result, std::wstring& text) {
    currentItem(name)->selfTest(mode, result, text);
}

void ItemCacheExpert::resetItem(const ItemId& name, std::int32_t mode, std::wstring& text) {
    currentItem(name)->reset(mode, text);
}

void ItemCacheExpert::selfCalibrateItem(const ItemId& name, std::wstring& text) {
    currentItem(name)->selfCalibrate(text);
}

std::wstring ItemCacheExpert::beginFirmwareSession(const ItemId& name, bool flag, std::uint32_t value) {
    return currentItem(name)->beginFirmwareSession(flag, value);
}

void ItemCacheExpert::writeFirmwareImage(const ItemId& name, const std::wstring& session, bool flag,
                                         const std::wstring& imageName, const BinaryImageHandle& image) {
    currentItem(name)->writeFirmwareImage(session, flag, imageName, image);
}

void ItemCacheExpert::firmwareSessionOperation(const ItemId& name, const std::wstring& session, bool flag,
                                               const std::wstring& argument) {
    currentItem(name)->firmwareSessionOperation(session, flag, argument);
}

void ItemCacheExpert::endFirmwareSession(const ItemId& name, const std::wstring& session) {
    currentItem(name)->endFirmwareSession(session);
}

void ItemCacheExpert::queryFirmwareManager(const ItemId& name, std::uint32_t& state, std::int32_t& progress,
                                           std::wstring& text) {
    currentItem(name)->queryFirmwareManager(state, progress, text);
}

void ItemCacheExpert::deleteItem(const ItemId& name, std::int32_t mode, bool& flag, std::wstring& text) {
    currentItem(name)->deleteItem(mode, flag, text);
    if (mode >= kFirstRemovingMode && mode <= kLastRemovingMode) cache_.itemRemoved(name);
}

void ItemCacheExpert::getItemExportTags(const ItemId& name, TagSet& tags) {
    readItem(name, [&](const SharedPtr<Item>& item) {
        const bool wasShort = item->isRefreshedShort();
        item->collectExportTags(tags);
        checkRead(*item, wasShort);
    });
}

}  // namespace expkit
