// A client's way to its device. It looks the device up at every call, and so sees it unplugged or deleted.
#pragma once

#include <memory>
#include <string_view>

#include "standin/qzqtafu/DeviceAccess.h"

namespace standin {

struct DeviceHandle {
    std::shared_ptr<Storage> storage;
    tSSGUID device;
    std::shared_ptr<Device> asFirstSeen;

    template <class Body>
    auto call(std::string_view name, tStatus2& status, Body body) const noexcept {
        return deviceCall(name, storage.get(), device, status, body);
    }

    /// For a question that a client can still answer when its device has been deleted.
    template <class Body>
    auto recall(std::string_view name, tStatus2& status, Body body) const noexcept {
        return driverCall(name, status, [&] {
            const StorageLock lock(*storage, StorageLock::Mode::kRead);
            const ObjectPtr object = storage->contents.find(device);
            return (object ? object->device : asFirstSeen)->use(body);
        });
    }
};

}  // namespace standin
