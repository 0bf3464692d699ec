// How the storage runtime learns what has changed in the local storage. Each save that changed something
// becomes one batch, which the storage's own thread delivers with no storage lock held, one call at a time.
// That thread runs only while somebody is subscribed.
#pragma once

#include <cstdint>

#include "Linkage.h"
#include "qzzelku/Types.h"

namespace standin {

/// May read the storage and its capability tables, but must not subscribe or unsubscribe.
class ChangeListener {
public:
    virtual void onBatchBegin() noexcept = 0;
    virtual void onAdded(const tSSGUID& object, const tSSGUID& productClass) noexcept = 0;
    virtual void onModified(const tSSGUID& object, const tSSGUID& productClass) noexcept = 0;
    virtual void onRemoved(const tSSGUID& object, const tSSGUID& productClass) noexcept = 0;
    virtual void onBatchEnd() noexcept = 0;

protected:
    ~ChangeListener() = default;
};

/// False until a rig has been loaded.
QZQTAFU_API bool isStorageAvailable() noexcept;

/// The listener gets whole batches only. False when the system has no memory or thread to spare.
[[nodiscard]] QZQTAFU_API bool subscribeToChanges(ChangeListener& listener) noexcept;

/// Waits for the batch in flight, so hold no lock that a listener needs. Ignores a stranger.
QZQTAFU_API void unsubscribeFromChanges(ChangeListener& listener) noexcept;

/// An observer's subscriptions to `type` are refused until GetTickCount64 reaches `until`. One type at a
/// time; the null GUID refuses none.
QZQTAFU_API void refuseSubscriptions(const tSSGUID& type, std::uint64_t until) noexcept;

QZQTAFU_API bool refusesSubscription(const tSSGUID& type) noexcept;

}  // namespace standin
