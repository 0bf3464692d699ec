// Keeps an expert's items alive between calls, and follows the changes that are reported to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "bramble/CqzCS.h"
#include "expkit/cache/ItemCacheInterface.h"
#include "expkit/cache/ItemFactory.h"

namespace expkit {

class ItemCache : public ItemCacheInterface {
public:
    explicit ItemCache(ItemFactory& factory) : factory_(factory) {}

    void update() override;

    void getItemIds(std::vector<ItemId>& ids) const override;
    bool isEmpty() const override;
    SharedPtr<Item> getItem(const ItemId& id) const override;
    bool contains(const ItemId& id) const override;
    std::vector<SharedPtr<Item>> getAllItems() const override;

    void itemAdded(const ItemId& id) noexcept override { record(pending_.added, {&id, 1}); }
    void itemsAdded(const std::vector<ItemId>& ids) noexcept override { record(pending_.added, ids); }
    void itemChanged(const ItemId& id) noexcept override { record(pending_.changed, {&id, 1}); }
    void itemsChanged(const std::vector<ItemId>& ids) noexcept override { record(pending_.changed, ids); }
    void itemRemoved(const ItemId& id) noexcept override { record(pending_.removed, {&id, 1}); }
    void itemsRemoved(const std::vector<ItemId>& ids) noexcept override { record(pending_.removed, ids); }

    void notifyItems(NotificationKind kind, const std::vector<ItemId>& ids) override;
    void notifyItem(NotificationKind kind, const ItemId& id) override;

private:
    struct Reports {
        bool empty() const noexcept {
            return !incomplete && added.empty() && changed.empty() && removed.empty();
        }

        /// The lists do not tell the whole story, so only an enumeration can.
        bool incomplete = false;
        std::vector<ItemId> added{}, changed{}, removed{};
    };

    void record(std::vector<ItemId>& pendingList, std::span<const ItemId> ids) noexcept;
    void applyTaken();
    std::vector<ItemId> enumerateListed();
    void retryUnbuilt();
    void noteUnbuilt(const std::vector<ItemId>& asked, const BuiltItems& built) noexcept;
    void buildAgain(const ItemId& id) noexcept;
    std::vector<SharedPtr<Item>> itemsBuiltShort() const;
    /// Answers whether an item is left that was built short.
    bool rebuild(const std::vector<SharedPtr<Item>>& builtShort);
    void takeOver(std::map<ItemId, SharedPtr<Item>>::iterator found, const SharedPtr<Item>& rebuilt);
    bool readAgain();
    void readSoon(const SharedPtr<Item>& item) noexcept;

    ItemFactory& factory_;

    mutable Bramble::CqzCS itemLock_;  ///< Guards the next five. Taken before the pending lock.
    std::map<ItemId, SharedPtr<Item>> items_;
    Reports taken_;  ///< What an update has taken on and not yet applied.
    /// Objects whose items could not be built. Each update tries them again, until they are built or removed.
    std::vector<ItemId> unbuilt_;
    std::uint64_t readAgainAt_ = 0;         ///< When items that a refresh could not read are read again.
    std::vector<SharedPtr<Item>> readNow_;  ///< Read again at this update, whenever the others are.

    Bramble::CqzCS pendingLock_;  ///< Guards the reports, and writes to the flag.
    Reports pending_{.incomplete = true};
    /// Nothing is pending, nothing is being applied, and no item is to be built again.
    std::atomic<bool> upToDate_ = false;
};

}  // namespace expkit
