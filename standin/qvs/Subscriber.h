// One observer's subscriptions. However many of them match, it gets each event and each batch bracket once.
#pragma once

#include <windows.h>

#include <cstddef>
#include <mutex>
#include <vector>

#include "qvs/IqvsStorage.h"
#include "standin/com/Ptr.h"
#include "standin/qzqtafu/ChangeFeed.h"

namespace standin {

class Subscriber final : private ChangeListener {
public:
    /// Joins the change feed, with a first subscription to the classes of `type`.
    Subscriber(IqvsStorageObserver& observer, const GUID& type);

    /// Waits for the batch in flight.
    ~Subscriber();

    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    std::size_t subscriptionCount() const;
    void add(const GUID& type);
    void dropNewest(std::size_t count);

private:
    void onBatchBegin() noexcept override;
    void onAdded(const tSSGUID& object, const tSSGUID& productClass) noexcept override;
    void onModified(const tSSGUID& object, const tSSGUID& productClass) noexcept override;
    void onRemoved(const tSSGUID& object, const tSSGUID& productClass) noexcept override;
    void onBatchEnd() noexcept override;

    using ObjectEvent = HRESULT (STDMETHODCALLTYPE IqvsStorageObserver::*)(IUnknown*, IqvsObject*);
    void report(ObjectEvent event, const tSSGUID& object, const tSSGUID& productClass) noexcept;
    bool covers(const tSSGUID& productClass) const noexcept;

    const com::Ptr<IqvsStorageObserver> observer_;
    mutable std::mutex mutex_;  ///< Guards types_.
    std::vector<tSSGUID> types_;
};

}  // namespace standin
