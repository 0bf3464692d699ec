#include "standin/qzqtafu/Transaction.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <span>

#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/Text.h"

namespace standin {
namespace {

auto isName(const std::wstring& name) {
    return [wanted = folded(name)](const std::wstring& other) { return folded(other) == wanted; };
}

void followRename(StoredObject& dependent, const std::wstring& from, const std::wstring& to) {
    if (dependent.storageClass() == classes::kCable) {
        std::ranges::replace_if(std::get<Names>(dependent.attributes.at(attributes::kCableDevices)),
                                isName(from), to);
    } else {
        dependent.attributes[dependent.family().connection] = Text{to};
    }
}

void disconnect(StoredObject& dependent) {
    dependent.attributes.erase(dependent.family().connection);
    dependent.attributes.erase(dependent.family().position);
}

}  // namespace

Transaction::~Transaction() {
    for (; !undoLog_.empty(); undoLog_.pop_back()) {
        storage_.contents.replace(undoLog_.back().first, std::move(undoLog_.back().second));
    }
}

void Transaction::replace(tSSGUID id, ObjectPtr object) {
    undoLog_.emplace_back(id, contents().find(id));
    storage_.contents.replace(id, std::move(object));
}

void Transaction::put(StoredObject object) {
    const tSSGUID id = object.id;
    replace(id, std::make_shared<const StoredObject>(std::move(object)));
}

void Transaction::rename(const tSSGUID& id, const std::wstring& name, bool channelsFollow) {
    const StoredObject old = contents().at(id);
    const std::int32_t reason = checkName(contents(), old, name);
    require(reason == 0, reason);

    edit(id, [&](StoredObject& object) { object.name = name; });
    for (const tSSGUID& dependent : GuidSet(contents().dependentsOf(old))) {
        if (!channelsFollow && contents().at(dependent).storageClass() == classes::kChannel) continue;
        edit(dependent, [&](StoredObject& object) { followRename(object, old.name, name); });
    }
}

void Transaction::remove(const tSSGUID& id) {
    for (const tSSGUID& child : GuidSet(contents().childrenOf(id))) remove(child);
    for (const tSSGUID& dependent : GuidSet(contents().dependentsOf(contents().at(id)))) {
        if (contents().at(dependent).family().isHardware()) edit(dependent, disconnect);
    }
    replace(id, nullptr);
}

void Transaction::setOnCable(const tSSGUID& cable, const std::wstring& device, bool connected) {
    require(contents().at(cable).storageClass() == classes::kCable, statuses::kInvalidArgument);
    Names devices = contents().at(cable).references();
    if (std::ranges::any_of(devices, isName(device)) == connected) return;
    if (connected) {
        devices.push_back(device);
    } else {
        std::erase_if(devices, isName(device));
    }
    edit(cable, [&](StoredObject& object) { object.attributes[attributes::kCableDevices] = devices; });
}

Changes Transaction::changesSince(std::size_t first) const {
    Changes changes;
    GuidSet seen;
    for (const auto& [id, before] : std::span(undoLog_).subspan(first)) {
        if (!seen.insert(id).second) continue;
        const ObjectPtr after = contents().find(id);
        if (before && !after) changes.push_back({Change::Kind::kRemoved, id, before->product->id});
        if (after && (!before || *before != *after)) {
            changes.push_back(
                {before ? Change::Kind::kModified : Change::Kind::kAdded, id, after->product->id});
        }
    }
    return changes;
}

void Transaction::renumberAdded() {
    std::map<tSSGUID, tSSGUID> renumbered;
    for (const Change& change : changesSince(0)) {
        if (change.kind == Change::Kind::kAdded) renumbered.emplace(change.object, freshGuid());
    }
    for (const auto& [old, fresh] : renumbered) {
        StoredObject object = contents().at(old);
        object.id = fresh;
        replace(old, nullptr);
        put(std::move(object));
    }
    for (const auto& [old, fresh] : renumbered) {
        for (const tSSGUID& child : GuidSet(contents().childrenOf(old))) {
            edit(child, [&](StoredObject& object) { object.parent = fresh; });
        }
    }
}

void Transaction::save() {
    if (storage_.isSandbox) {
        renumberAdded();
        commit({});
        return;
    }
    Changes changes = changesSince(0);
    for (const Change& change : changes) {
        if (change.kind == Change::Kind::kRemoved) continue;
        const std::int32_t reason = checkPlacement(contents(), contents().at(change.object));
        require(reason == 0, reason);
    }
    commit(std::move(changes));
}

void Transaction::commit(Changes changes) {
    if (!storage_.isSandbox) publishChanges(std::move(changes));
    undoLog_.clear();
}

tSSGUID freshGuid() {
    static std::atomic<std::uint64_t> made = 0;
    return guidFromSeed("created " + std::to_string(++made));
}

}  // namespace standin
