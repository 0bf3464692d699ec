// A client's way to its device. It looks the device up at every call, and so sees it unplugged or deleted.
#pragma once

#include <memory>
#include <string_view>

#include "standin/qzqtafu/DeviceAccess.h"

namespace standin {

struct DeviceHandle {
    std::shared_ptr<Storage> storage;
    tSSGUID device;

    template <class Body>
    auto call(std::string_view name, tStatus2& status, Body body) const noexcept {
        return deviceCall(name, storage.get(), device, status, body);
    }
};

}  // namespace standin
