// How an entry point gets at a device: under the storage's read lock and the device's own.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Ledger.h"
#include "standin/qzqtafu/Storage.h"
#include "standin/qzqtafu/Text.h"

namespace standin {

/// One call's hold on a device.
struct DeviceAccess {
    std::string_view call;
    const StoredObject& object;
    DeviceState& state;

    /// The state of a device that has to answer for itself, and so must be there and within reach.
    DeviceState& live() const {
        require(object.present, statuses::kAbsent);
        require(!state.network || state.network->reachable, statuses::kUnreachable);
        return state;
    }

    /// Notes in the journal that the call has written to the device.
    template <class... Details>
    void journal(const Details&... details) const {
        std::ostringstream entry;
        entry << toUtf8(object.name) << ' ' << call;
        ((entry << ' ' << details), ...);
        addToJournal(std::move(entry).str());
    }
};

/// Refuses a part that the device lacks.
template <class T>
T& partOf(std::optional<T>& part, std::int32_t whenMissing = statuses::kNoSuchAttribute) {
    if (!part) throw Refusal{whenMissing, std::source_location::current()};
    return *part;
}

template <class Body>
auto accessDevice(std::string_view call, const StoredObject& object, Body body) {
    return object.device->use([&](DeviceState& state) { return body(DeviceAccess{call, object, state}); });
}

template <class Body>
auto deviceCall(std::string_view call, Storage* storage, const tSSGUID& device, tStatus2& status,
                Body body) noexcept {
    return driverCall(call, status, [&] {
        require(storage != nullptr, statuses::kNullPointer);
        const StorageLock lock(*storage, StorageLock::Mode::kRead);
        return accessDevice(call, storage->contents.at(device), body);
    });
}

template <class Body>
auto accessNamedDevice(std::string_view call, const std::wstring& name, Body body) {
    Storage& storage = *localStorage();
    const StorageLock lock(storage, StorageLock::Mode::kReadAnew);
    const StoredObject* object = storage.contents.named(classes::kDevice, name);
    require(object != nullptr, statuses::kNoSuchObject);
    return accessDevice(call, *object, body);
}

template <class Body>
auto namedDeviceCall(std::string_view call, const std::wstring& name, tStatus2& status, Body body) noexcept {
    return driverCall(call, status, [&] { return accessNamedDevice(call, name, body); });
}

inline Storage* storageOf(const nQZKVQ100::iStorageSession* session) noexcept {
    return session ? session->storage.get() : nullptr;
}

}  // namespace standin
