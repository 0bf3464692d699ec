// The firmware sessions that are open between calls of the framework, by the handle that the framework holds.
// All the items of one expert share it, from any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "morwen/driver/tHandleMap.h"
#include "qzzelku/iSync.h"

namespace nQZMorwen100 {

/// It does not own the sessions. A call whose status holds an error does nothing, and a table that could not
/// be built reports that from every call.
class tFirmwareSessionTable {
public:
    tFirmwareSessionTable() noexcept;

    /// tHandleMap::kInvalidHandle on failure.
    std::uint32_t add(nQZWQJ100::iFirmwareSession* session, std::int32_t* status) noexcept;

    /// Forgets the handle and answers its session; null on failure.
    nQZWQJ100::iFirmwareSession* take(std::uint32_t handle, std::int32_t* status) noexcept;

private:
    struct tSyncCloser {
        void operator()(iSync* sync) const noexcept { syncClose(sync, nullptr); }
    };
    struct tSyncReleaser {
        void operator()(iSync* sync) const noexcept { sync->release(); }
    };

    /// Holds nothing when the status is an error afterwards.
    [[nodiscard]] std::unique_ptr<iSync, tSyncReleaser> acquire(std::int32_t* status) noexcept;

    std::int32_t status_ = 0;  ///< How the construction went.
    tHandleMap map_;
    std::unique_ptr<iSync, tSyncCloser> lock_;  ///< Guards `map_`.
};

}  // namespace nQZMorwen100
