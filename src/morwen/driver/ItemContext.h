// What an item, and each part and link of it, is built from.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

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

    /// A read for the item failed, so that it shows a default where it should show a value. Set through
    /// noteFailedRead, by the reads that the item makes as it is built and as it refreshes; the item looks at
    /// it after each, and clears it.
    mutable std::atomic<bool> readFailed = false;
};

/// Notes in the subject a read that failed for another reason than that there is nothing to read: the
/// driver has no such attribute, interface or object, the device tree no such board or property, the value
/// is stored with another type, or the device is not there to answer. The storage reports it when that
/// changes. Answers whether it noted one.
bool noteFailedRead(const tItemSubject& subject, const tStatus2& status) noexcept;

/// For a value that a refresh reads again: sets the property to what `read` answers, unless the read failed
/// as noteFailedRead notes. The property then keeps what it showed, which may be old but is never made up.
template <class Property, class Read>
void setReadAgain(const tItemSubject& subject, Property& property, Read&& read) {
    tStatus2 status;
    auto value = std::forward<Read>(read)(status);
    if (!noteFailedRead(subject, status)) property.set(std::move(value));
}

/// For the one read that it is passed to, as tIgnoredStatus is; a failure is noted in the subject.
class tNotedStatus {
public:
    explicit tNotedStatus(const tItemSubject& subject) noexcept : subject_(subject) {}
    tNotedStatus(const tNotedStatus&) = delete;
    tNotedStatus& operator=(const tNotedStatus&) = delete;
    ~tNotedStatus() { noteFailedRead(subject_, status_); }

    operator tStatus2&() && noexcept { return status_; }

private:
    const tItemSubject& subject_;
    tStatus2 status_;
};

}  // namespace nQZMorwen100
