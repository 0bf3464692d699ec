// A storage, the local one or a sandbox, and the lock under which it is read and written.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>

#include "Linkage.h"
#include "qzqtafu/iStorageSession.h"
#include "standin/qzqtafu/Contents.h"

namespace standin {

struct Storage {
    std::shared_mutex mutex;  ///< Guards contents and backingStoreType. Taken through StorageLock only.
    Contents contents;
    std::uint32_t backingStoreType = 1;
    std::atomic<bool> available = false;
    /// A sandbox saves whatever it is given, and tells nobody. What is added to it gets a new GUID when it is
    /// saved.
    bool isSandbox = false;
};

QZQTAFU_API const std::shared_ptr<Storage>& localStorage() noexcept;

/// Holds a storage's lock for the thread that made it. Where a real driver would wait for that very thread
/// for ever, this refuses and counts a deadlock.
class QZQTAFU_API StorageLock {
public:
    enum class Mode {
        kRead,      ///< Shares the hold that the thread may already have.
        kReadAnew,  ///< For a function that opens the storage by itself.
        kWrite,
    };

    StorageLock(Storage& storage, Mode mode);
    ~StorageLock();

    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

private:
    Storage& storage_;
};

}  // namespace standin

class nQZKVQ100::iStorageSession {
public:
    std::shared_ptr<standin::Storage> storage;
};
