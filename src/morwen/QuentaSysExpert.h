// The acquisition expert: it serves the hardware in the driver's configuration storage as items. It wires
// the pieces together, and hands nearly every operation to the item that it names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "expkit/cache/ItemCache.h"
#include "expkit/cache/ItemCacheExpert.h"
#include "expkit/expert/ForwardingExpert.h"
#include "expkit/task/AsyncNotificationHandler.h"
#include "expkit/task/AutoTaskQueue.h"
#include "morwen/CqvSysQuentaQvsNotifier.h"
#include "morwen/QuentaSysExpertInfo.h"
#include "morwen/StorageRuntime.h"
#include "morwen/driver/tExpertStringResources.h"
#include "morwen/tCacheRetry.h"
#include "morwen/tChangeReporter.h"
#include "morwen/tKnownItems.h"
#include "morwen/tLocalStorageSession.h"
#include "morwen/tStorage.h"

namespace nQZMorwen100 {

class QuentaSysExpert final : public expkit::ForwardingExpert<expkit::ItemCacheExpert>,
                              public QuentaSysExpertInfo {
public:
    /// Throws while the driver cannot be used, and then holds nothing of it.
    explicit QuentaSysExpert(expkit::NotificationHandler& frameworkHandler);
    ~QuentaSysExpert() override;

    void getItemNames(std::vector<ItemId>& names) override;
    void getAllItemProperties(std::vector<expkit::BagPtr>& bags) override;
    bool handOverAllItemProperties(const std::function<bool(const expkit::BagPtr&)>& take) override;
    void setLanguage(std::uint32_t languageId) override;
    void validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) override;
    expkit::BagPtr createItem(const PropertyBagHandle& bag, std::wstring& text) override;
    void deleteItem(const ItemId& name, std::int32_t mode, bool& flag, std::wstring& text) override;
    void importItem(PropertyBagHandle bag, std::wstring& text, std::vector<ItemId>& names,
                    std::uint32_t& result) override;
    HRESULT translateException(std::wstring* description) override;
    bool announceServedItems() override;

private:
    expkit::ItemCacheExpert& target() noexcept override;
    /// News lost on its way to the framework, by the storage's notifier or by the expert that this one
    /// replaced.
    bool takeMissed() noexcept;
    HRESULT translateStatus(const tStatus2& status, std::wstring* description) const;

    // Each member uses only those above it. The queue's tasks use them all, so it is shut down before any
    // of them goes.
    expkit::AutoTaskQueue queue_;
    expkit::AsyncNotificationHandler notifier_;
    tOwnChanges ownChanges_;
    tStorageRuntimeReference runtime_;
    tLocalStorageSession session_;
    tExpertStringResources strings_;
    tStorage storage_;
    tKnownItems knownItems_;
    expkit::ItemCache cache_;
    tCacheRetry cacheRetry_;
    expkit::ItemCacheExpert cacheExpert_;
    tChangeReporter reporter_;
    tStorageNotifierPtr observer_;
};

}  // namespace nQZMorwen100
