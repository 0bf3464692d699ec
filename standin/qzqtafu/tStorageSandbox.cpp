#include "qzqtafu/tStorageSandbox.h"

#include <map>
#include <memory>

#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Ledger.h"
#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/Transaction.h"

namespace nQZKVQ100 {

using namespace standin;

namespace {

/// From one storage's GUIDs to another's.
using GuidMap = std::map<tSSGUID, tSSGUID>;

}  // namespace

struct tStorageSandbox::tState {
    std::shared_ptr<Storage> original;
    iStorageSession session{std::make_shared<Storage>()};
    GuidMap copies;     ///< From each object of the original to its copy.
    GuidMap originals;  ///< The other way.
    Counted<&Usage::sandboxes> counted;
};

namespace {

Storage& sandboxOf(auto* state) {
    require(state != nullptr, statuses::kNotOpen);
    return *state->session.storage;
}

Contents contentsOf(Storage& storage) {
    const StorageLock lock(storage, StorageLock::Mode::kReadAnew);
    return storage.contents;
}

/// Like a real sandbox, this one gives its copies GUIDs of their own.
Contents copyOf(const Contents& original, GuidMap& copies, GuidMap& originals) {
    original.forEach([&](const StoredObject& object) {
        const tSSGUID copied = freshGuid();
        copies.emplace(object.id, copied);
        originals.emplace(copied, object.id);
    });
    Contents copy;
    original.forEach([&](const StoredObject& object) {
        const tSSGUID id = copies.at(object.id);
        auto copied = std::make_shared<StoredObject>(object);
        copied->id = id;
        if (const auto parent = copies.find(object.parent); parent != copies.end()) {
            copied->parent = parent->second;
        }
        copy.replace(id, std::move(copied));
    });
    return copy;
}

/// The object of the original that a copy stands for; a refusal if it has gone from the original.
tSSGUID originalOf(const tSSGUID& copied, const GuidMap& originals, const Transaction& original) {
    const auto found = originals.find(copied);
    require(found != originals.end() && original.contents().find(found->second), statuses::kNoSuchObject);
    return found->second;
}

/// The original may have changed since it was copied, so the name and the parent are checked again.
void carryOver(StoredObject object, const GuidMap& newGuids, const GuidMap& originals,
               Transaction& original) {
    if (const auto parent = newGuids.find(object.parent); parent != newGuids.end()) {
        object.parent = parent->second;
    } else if (object.parent != tSSGUID{}) {
        object.parent = originalOf(object.parent, originals, original);
    }
    object.id = newGuids.at(object.id);
    const std::int32_t reason = checkName(original.contents(), object, object.name);
    require(reason == 0, reason);
    original.put(std::move(object));
}

void carryOverCables(const Contents& copy, const StoredObject& device, const GuidMap& originals,
                     Transaction& original) {
    for (const tSSGUID& id : copy.dependentsOf(device)) {
        const StoredObject& cable = copy.at(id);
        if (cable.storageClass() != classes::kCable) continue;
        const tSSGUID originalCable = originalOf(id, originals, original);
        original.edit(originalCable, [&](StoredObject& edited) { edited.simulated = cable.simulated; });
        original.setOnCable(originalCable, device.name, true);
    }
}

}  // namespace

// Whatever classes are asked for, the copy has them all.
tStorageSandbox::tStorageSandbox(iStorageSession* session, std::span<const tStorageClass>, std::uint32_t,
                                 std::uint32_t, tStatus2& status)
    : state_(driverCall("openSandbox", status, [&] {
          require(session != nullptr, statuses::kNullPointer);
          auto state = std::make_unique<tState>();
          state->original = session->storage;
          const StorageLock lock(*state->original, StorageLock::Mode::kRead);
          require(state->original->available, statuses::kUnavailable);

          Storage& copy = sandboxOf(state.get());
          copy.contents = copyOf(state->original->contents, state->copies, state->originals);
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
        Storage& copy = sandboxOf(state_);
        const StorageLock lock(copy, StorageLock::Mode::kRead);
        const auto found = state_->copies.find(object);
        require(found != state_->copies.end(), statuses::kNoSuchObject);
        return copy.contents.at(found->second).id;
    });
}

bool tStorageSandbox::isInIllegalStateForSource(const std::vector<tSSGUID>& sources, tStatus2& reason,
                                                tStatus2& status) const {
    return driverCall("isInIllegalStateForSource", status, [&] {
        Storage& copy = sandboxOf(state_);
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
        const Contents copy = contentsOf(sandboxOf(state_));
        Transaction original(*state_->original);
        require(state_->original->available, statuses::kUnavailable);

        GuidMap newGuids;
        for (const tSSGUID& source : sources) {
            const auto copied = state_->originals.find(source);
            newGuids[source] = copied != state_->originals.end() ? copied->second : freshGuid();
        }
        for (const tSSGUID& source : sources) {
            carryOver(copy.at(source), newGuids, state_->originals, original);
            carryOverCables(copy, copy.at(source), state_->originals, original);
        }
        original.save();
    });
}

}  // namespace nQZKVQ100
