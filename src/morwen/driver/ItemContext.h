// What an item, and each part and link of it, is built from.
#pragma once

#include <memory>

#include "morwen/driver/Types.h"
#include "qzqtafu/iDeviceClient.h"

namespace expkit {
class NotificationHandler;
}

namespace nQZMorwen100 {

class tExpertStringResources;
class tFirmwareSessionTable;

/// The services that all the items of one expert share. They belong to the expert, and outlive its items.
struct ItemContext {
    iStorageSession* session = nullptr;
    const tExpertStringResources* strings = nullptr;

    // Null while a new item is being created.
    expkit::NotificationHandler* notifier = nullptr;
    tFirmwareSessionTable* firmwareSessions = nullptr;
};

/// The way to an item's device.
struct tDeviceRecord {
    explicit tDeviceRecord(tStatus2& status) noexcept : lock(status) {}

    /// Guards `client` and every use of it. Never taken while a storage reader or writer is open.
    tFastMutex lock;

    /// Null until the item first needs it, and for a product that has none.
    std::unique_ptr<nQZWQJ100::iDeviceClient> client;
};

/// What an item is about. The item owns it, and its parts and links keep a reference.
struct tItemSubject {
    ItemContext context;
    tDeviceRecord& device;
    tSSGUID object;
    tSSGUID productClass;
};

}  // namespace nQZMorwen100
