#include "qzqtafu/tStorageSandbox.h"

#include <map>
#include <memory>

#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Ledger.h"
#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/Transaction.h"

namespace nQZKVQ100 {

using namespace standin;

struct tStorageSandbox::tState {
    std::shared_ptr<Storage> original;
    iStorageSession session{std::make_shared<Storage>()};
    Counted<&Usage::sandboxes> counted;
};

namespace {

using NewGuids = std::map<tSSGUID, tSSGUID>;

Storage& copyOf(auto* state) {
    require(state != nullptr, statuses::kNotOpen);
    return *state->session.storage;
}

Contents contentsOf(Storage& storage) {
    const StorageLock lock(storage, StorageLock::Mode::kReadAnew);
    return storage.contents;
}

/// The original may have changed since it was copied, so the name and the parent are checked again.
void carryOver(StoredObject object, const NewGuids& newGuids, Transaction& original) {
    if (const auto parent = newGuids.find(object.parent); parent != newGuids.end()) {
        object.parent = parent->second;
    } else {
        require(object.parent == tSSGUID{} || original.contents().find(object.parent),
                statuses::kNoSuchObject);
    }
    object.id = newGuids.at(object.id);
    const std::int32_t reason = checkName(original.contents(), object, object.name);
    require(reason == 0, reason);
    original.put(std::move(object));
}

void carryOverCables(const Contents& copy, const StoredObject& device, Transaction& original) {
    for (const tSSGUID& id : copy.dependentsOf(device)) {
        const StoredObject& cable = copy.at(id);
        if (cable.storageClass() != classes::kCable) continue;
        original.edit(id, [&](StoredObject& edited) { edited.simulated = cable.simulated; });
        original.setOnCable(id, device.name, true);
    }
}

}  // namespace

// Whatever classes are asked for, the copy has them all, under the GUIDs of the original.
tStorageSandbox::tStorageSandbox(iStorageSession* session, std::span<const tStorageClass>, std::uint32_t,
                                 std::uint32_t, tStatus2& status)
    : state_(driverCall("openSandbox", status, [&] {
          require(session != nullptr, statuses::kNullPointer);
          auto state = std::make_unique<tState>();
          state->original = session->storage;
          const StorageLock lock(*state->original, StorageLock::Mode::kRead);
          require(state->original->available, statuses::kUnavailable);

          Storage& copy = copyOf(state.get());
          copy.contents = state->original->contents;
          copy.backingStoreType = state->original->backingStoreType;
          copy.isSandbox = true;
          copy.available = true;
          return state.release();
      })) {}

tStorageSandbox::~tStorageSandbox() {
    const std::unique_ptr<tState> closed(state_);
}

iStorageSession* tStorageSandbox::getActualSandboxStorageSessionPtr(tStatus2& status) const {
    return driverCall("getActualSandboxStorageSessionPtr", status, [&] {
        require(state_ != nullptr, statuses::kNotOpen);
        return &state_->session;
    });
}

tSSGUID tStorageSandbox::getMatchingObjectGUIDFromInMemoryStorage(const tSSGUID& object,
                                                                  tStatus2& status) const {
    return driverCall("getMatchingObjectGUIDFromInMemoryStorage", status, [&] {
        Storage& copy = copyOf(state_);
        const StorageLock lock(copy, StorageLock::Mode::kRead);
        return copy.contents.at(object).id;
    });
}

bool tStorageSandbox::isInIllegalStateForSource(const std::vector<tSSGUID>& sources, tStatus2& reason,
                                                tStatus2& status) const {
    return driverCall("isInIllegalStateForSource", status, [&] {
        Storage& copy = copyOf(state_);
        const StorageLock lock(copy, StorageLock::Mode::kRead);
        return std::ranges::any_of(sources, [&](const tSSGUID& source) {
            const std::int32_t code = checkLegality(copy.contents, copy.contents.at(source));
            report(reason, code);
            return code != 0;
        });
    });
}

void tStorageSandbox::synchronize(const std::vector<tSSGUID>& sources, tStatus2& status) {
    driverCall("synchronize", status, [&] {
        const Contents copy = contentsOf(copyOf(state_));
        Transaction original(*state_->original);
        require(state_->original->available, statuses::kUnavailable);

        NewGuids newGuids;
        for (const tSSGUID& source : sources) {
            newGuids[source] = original.contents().find(source) ? source : freshGuid();
        }
        for (const tSSGUID& source : sources) {
            carryOver(copy.at(source), newGuids, original);
            carryOverCables(copy, copy.at(source), original);
        }
        original.save();
    });
}

}  // namespace nQZKVQ100
