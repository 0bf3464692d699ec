// Carries out an expert's operations on the items of a cache. Each brings the cache up to date first, and
// throws ItemNotExistException for a name that it does not hold. The contracts are those of Expert.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "expkit/cache/ItemCacheInterface.h"
#include "expkit/task/NotificationHandler.h"
#include "expkit/task/TaskQueue.h"

namespace expkit {

/// Hears of each item that an operation looks up by name.
class ItemLookups {
public:
    /// Before the cache is brought up to date. What it answers goes to the calls that follow, the last of
    /// which is one of `answered`, `missing` and `abandoned`.
    virtual std::uint64_t lookingUp() noexcept = 0;
    /// The item was found, and is handed over before the request uses it, so that the news that it makes
    /// reaches the framework. False if the item's object went while the request was under way, and is not
    /// served now: the item is no longer held, and the request answers that it does not exist.
    [[nodiscard]] virtual bool found(const ItemId& name, std::uint64_t since) noexcept = 0;
    /// After `found`: the request has its answer, or has failed. False as for `found`.
    [[nodiscard]] virtual bool answered(const ItemId& name, std::uint64_t since) noexcept = 0;
    /// The cache holds no such item.
    virtual void missing(const ItemId& name, std::uint64_t since) noexcept = 0;
    /// The look-up failed otherwise.
    virtual void abandoned(std::uint64_t since) noexcept = 0;

protected:
    ~ItemLookups() = default;
};

class ItemCacheExpert {
public:
    /// `handler` must last until the queue has run its last task.
    ItemCacheExpert(ItemCacheInterface& cache, NotificationHandler& handler, TaskQueue& queue) noexcept
        : cache_(cache), handler_(handler), queue_(queue) {}

    /// `lookups` must outlive this.
    void reportLookupsTo(ItemLookups& lookups) noexcept { lookups_ = &lookups; }

    /// With `items`, also each bag's item, in the same order.
    void getAllItemProperties(std::vector<BagPtr>& bags, std::vector<SharedPtr<Item>>* items = nullptr);
    BagPtr getItemProperties(const ItemId& name);

    /// Refreshes the whole item, then reads the dynamic properties among `tags` again and reports the item as
    /// changed if one moved. Asynchronously, a worker reads them and reports the item in any case.
    BagPtr getItemPropertiesForTags(const ItemId& name, const TagVector& tags, bool asynchronous);

    void setLanguage(std::uint32_t languageId);
    void renameItem(const ItemId& name, const std::wstring& newName, std::uint32_t flags, ItemId& otherItem);
    void validateItemProperties(const ItemId& name, const PropertyBagHandle& bag, TagSet& handled,
                                std::wstring& text);
    void applyItemProperties(const ItemId& name, const PropertyBagHandle& bag, bool& applyFlag,
                             std::wstring& text);
    void getItemDynamicTags(const ItemId& name, TagSet& tags);

    void selfTestItem(const ItemId& name, std::int32_t mode, bool& result, std::wstring& text);
    void resetItem(const ItemId& name, std::int32_t mode, std::wstring& text);
    void selfCalibrateItem(const ItemId& name, std::wstring& text);

    std::wstring beginFirmwareSession(const ItemId& name, bool flag, std::uint32_t value);
    void writeFirmwareImage(const ItemId& name, const std::wstring& session, bool flag,
                            const std::wstring& imageName, const BinaryImageHandle& image);
    void firmwareSessionOperation(const ItemId& name, const std::wstring& session, bool flag,
                                  const std::wstring& argument);
    void endFirmwareSession(const ItemId& name, const std::wstring& session);
    void queryFirmwareManager(const ItemId& name, std::uint32_t& state, std::int32_t& progress,
                              std::wstring& text);

    void deleteItem(const ItemId& name, std::int32_t mode, bool& flag, std::wstring& text);
    void getItemExportTags(const ItemId& name, TagSet& tags);

private:
    /// For a request that acts on the item: one whose object went while it was being looked up is not acted
    /// on.
    SharedPtr<Item> currentItem(const ItemId& name);
    /// For a request that only reads the item: what `read` answers hands the item over unless its object went
    /// while the request was under way, up to the moment the answer is ready.
    template <class Read>
    auto readItem(const ItemId& name, Read read) -> std::invoke_result_t<Read&, const SharedPtr<Item>&>;
    SharedPtr<Item> lookUp(const ItemId& name, std::uint64_t since);
    std::vector<SharedPtr<Item>> currentItems();
    void checkRead(Item& item, bool wasShort) noexcept;
    BagPtr freshProperties(Item& item);

    ItemCacheInterface& cache_;
    NotificationHandler& handler_;
    TaskQueue& queue_;
    ItemLookups* lookups_ = nullptr;
};

}  // namespace expkit
