// Keeps an expert's items alive between calls, and follows the changes that are reported to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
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

    /// Something that failed is to be tried again, by an update once it is due.
    bool retryPending() const noexcept { return nextRetry_ != kNever; }
    /// Called at the end of each update that leaves a retry pending, under the item lock. It must not throw,
    /// nor take a lock above a leaf.
    void whenRetryPending(std::function<void()> hook) { retryPending_ = std::move(hook); }

private:
    struct Reports {
        bool empty() const noexcept {
            return !incomplete && added.empty() && changed.empty() && removed.empty();
        }

        /// The lists do not tell the whole story, so only an enumeration can.
        bool incomplete = false;
        std::vector<ItemId> added{}, changed{}, removed{};
    };

    /// Something that a failure left to be tried again, no sooner than a while after its last try.
    struct Retry {
        std::uint64_t due;  ///< In the milliseconds of GetTickCount64.
        /// What stopped the build of an item that has none yet, for whoever asks for it meanwhile.
        std::exception_ptr failure{};
        /// Someone has been answered with it, and is to hear once the item is built.
        mutable bool answered = false;
    };
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    void record(std::vector<ItemId>& pendingList, std::span<const ItemId> ids) noexcept;
    void applyTaken();
    std::vector<ItemId> enumerate();
    void retryUnbuilt(std::uint64_t now);
    void noteBuilt(const BuiltItems& built);
    void noteUnbuilt(const std::vector<ItemId>& asked, const BuiltItems& built) noexcept;
    void noteBuiltShort(const ItemId& id, const SharedPtr<Item>& item) noexcept;
    void rebuild(std::uint64_t now);
    bool takeOver(std::map<ItemId, SharedPtr<Item>>::iterator found, const SharedPtr<Item>& rebuilt);
    void noteRefreshedShort(const ItemId& id, Item& item, std::uint64_t due) noexcept;
    void readAgain(std::uint64_t now);
    void scheduleRetries() noexcept;
    bool retryDue() const noexcept;

    ItemFactory& factory_;

    mutable Bramble::CqzCS itemLock_;  ///< Guards the next five. Taken before the pending lock.
    std::map<ItemId, SharedPtr<Item>> items_;
    Reports taken_;  ///< What an update has taken on and not yet applied.
    /// Objects whose items could not be built, tried again until they are built or removed; and items whose
    /// object was reported as added again but could not be built anew, for they may show what is gone.
    std::map<ItemId, Retry> unbuilt_;
    /// Items that a failed read left with a default, built again until they are built whole.
    std::map<ItemId, Retry> builtShort_;
    /// Items that a refresh could not read all of, read again until they read whole.
    std::map<ItemId, Retry> refreshedShort_;
    /// The earliest that any of the lists is due. Written under the item lock.
    std::atomic<std::uint64_t> nextRetry_ = kNever;
    std::function<void()> retryPending_{};  ///< Set before the first update.

    Bramble::CqzCS pendingLock_;  ///< Guards the reports, and writes to the flag.
    Reports pending_{.incomplete = true};
    /// Nothing is pending and nothing is being applied. What is to be tried again is due at `nextRetry_`.
    std::atomic<bool> upToDate_ = false;
};

}  // namespace expkit
