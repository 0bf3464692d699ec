#include "standin/qzqtafu/Storage.h"

#include <algorithm>
#include <array>

#include "standin/qzqtafu/ChangeFeed.h"
#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Ledger.h"

namespace standin {
namespace {

struct Hold {
    const Storage* storage;
    bool exclusive;
    int depth;
};

// A thread needs the local storage and a sandbox; the rest is to spare.
thread_local std::array<Hold, 4> holds{};

Hold* holdOn(const Storage* storage) noexcept {
    auto* found = std::ranges::find(holds, storage, &Hold::storage);
    return found == holds.end() ? nullptr : found;
}

const std::shared_ptr<Storage> local = std::make_shared<Storage>();

}  // namespace

const std::shared_ptr<Storage>& localStorage() noexcept {
    return local;
}

bool isStorageAvailable() noexcept {
    return local->available;
}

StorageLock::StorageLock(Storage& storage, Mode mode) : storage_(storage) {
    if (Hold* held = holdOn(&storage)) {
        if (mode != Mode::kRead) count(&Usage::deadlocks, +1);
        require(mode == Mode::kRead, statuses::kWouldDeadlock);
        ++held->depth;
        return;
    }
    Hold* vacant = holdOn(nullptr);
    require(vacant != nullptr, statuses::kInternalFault);
    const bool exclusive = mode == Mode::kWrite;
    exclusive ? storage.mutex.lock() : storage.mutex.lock_shared();
    *vacant = {&storage, exclusive, 1};
}

StorageLock::~StorageLock() {
    Hold& held = *holdOn(&storage_);
    if (--held.depth > 0) return;
    held.exclusive ? storage_.mutex.unlock() : storage_.mutex.unlock_shared();
    held = {};
}

}  // namespace standin

namespace nQZKVQ100 {

using namespace standin;

std::uint32_t tURL::getBackingStoreType(tStatus2& status) const {
    return driverCall("getBackingStoreType", status, [&] { return backingStoreType_; });
}

tLocalQVSGlobalSystemStorageURL::tLocalQVSGlobalSystemStorageURL(tStatus2& status) {
    driverCall("makeLocalURL", status, [] {});
}

iStorageSession* tStorageSessionBuilderAndBroker::getSession(const tURL&, tStatus2& status) {
    return driverCall("getSession", status, [] {
        require(isStorageAvailable(), statuses::kUnavailable);
        auto session = std::make_unique<iStorageSession>(iStorageSession{local});
        count(&Usage::sessions, +1);
        return session.release();
    });
}

void tStorageSessionBuilderAndBroker::releaseSession(iStorageSession* session, tStatus2& status) {
    releasingCall("releaseSession", status, [&] {
        require(session != nullptr, statuses::kNullPointer);
        const std::unique_ptr<iStorageSession> released(session);
        count(&Usage::sessions, -1);
    });
}

}  // namespace nQZKVQ100
