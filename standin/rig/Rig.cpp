#include "standin/rig/Rig.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "standin/qzqtafu/ChangeFeed.h"
#include "standin/qzqtafu/Ledger.h"
#include "standin/qzqtafu/Text.h"
#include "standin/rig/Attempt.h"
#include "standin/rig/Network.h"
#include "standin/rig/Objects.h"
#include "standin/rig/Products.h"
#include "standin/rig/RuntimeRegistration.h"
#include "standin/rig/TreeNodes.h"
#include "standin/rig/Values.h"

namespace standin::rig {
namespace {

constexpr std::uint64_t kForGood = UINT64_MAX;

std::mutex rigMutex;  // Guards the three below. Taken outside the storage's lock.
Catalogue catalogue;
TreeNodes treeNodes;
std::unique_ptr<RuntimeRegistration> registration;

Json readFile(std::string_view path) {
    const std::ifstream file{std::string(path)};
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) throw std::runtime_error("cannot be read, or is empty");
    return parseJson(text.view());
}

void replaceObjects(Transaction& storage, const Field& objects, const Catalogue& products) {
    for (const ObjectPtr& old : allObjects(storage.contents())) {
        if (storage.contents().find(old->id)) storage.remove(old->id);
    }
    std::vector<std::pair<tSSGUID, Field>> added;
    objects.forEachMember([&](const std::string& name, const Field& field) {
        added.emplace_back(addObject(storage, name, field, products), field);
    });
    for (const auto& [id, field] : added) editObject(storage, id, field);
}

struct Refusal {
    tSSGUID type{};
    std::uint64_t until = 0;
};

/// The subscription type of a class of hardware, refused from now on.
Refusal refusalOf(const Field& storageClass, std::optional<std::uint32_t> milliseconds) {
    const Family& family = readFamily(storageClass);
    storageClass.expect(family.isHardware(), "is not a class of hardware");
    const std::uint64_t now = GetTickCount64();
    return {subscriptionTypeOf(family.storageClass), milliseconds ? now + *milliseconds : kForGood};
}

Refusal readRefusal(const std::optional<Field>& field) {
    if (!field) return {};
    Record record(*field);
    std::optional<std::uint32_t> seconds;
    if (const std::optional<Field> given = record.find("seconds")) seconds = valueOf<std::uint32_t>(*given);
    const Refusal refusal =
        refusalOf(record.get("class"), seconds ? std::optional(*seconds * 1000U) : std::nullopt);
    record.finish();
    return refusal;
}

/// Nothing outside the transaction is touched until the whole rig has been read.
bool install(const Json& json, bool available) {
    const Json nothing = Json::object();
    Record record({json, ""});
    const auto section = [&](const char* key) { return record.find(key).value_or(Field{nothing, key}); };
    Catalogue products = readProducts(section("products"));
    std::vector<RemoteSystem> systems = readRemoteSystems(section("remoteSystems"));
    const Field objects = section("objects");
    std::uint32_t backingStoreType = 1;
    readIfGiven(record, "backingStoreType", backingStoreType);
    const Refusal refusal = readRefusal(record.find("refusedSubscription"));
    record.finish();

    TreeNodes::Retired retired;
    const std::lock_guard lock(rigMutex);
    auto fresh = available && !registration ? std::make_unique<RuntimeRegistration>() : nullptr;
    Storage& local = *localStorage();
    Transaction storage(local);
    replaceObjects(storage, objects, products);

    if (fresh || !available) registration.swap(fresh);
    catalogue = products;
    setCatalogue(std::move(products));
    setRemoteSystems(std::move(systems));
    treeNodes.retireAll(retired);
    for (const ObjectPtr& object : allObjects(storage.contents()))
        treeNodes.update(storage.contents(), object->id, retired);
    if (available) resetLedger();
    refuseSubscriptions(refusal.type, refusal.until);
    local.backingStoreType = backingStoreType;
    local.available = available;
    storage.commit(storage.changesSince(0));
    return true;
}

void removeFromCables(Transaction& storage, const StoredObject& device) {
    for (const tSSGUID& id : GuidSet(storage.contents().dependentsOf(device))) {
        if (storage.contents().at(id).storageClass() == classes::kCable)
            storage.setOnCable(id, device.name, false);
    }
}

/// Answers with the object that the step was about.
tSSGUID take(const Step& step, Transaction& storage) {
    using enum Step::Kind;
    const Json json = step.kind == kAdd || step.kind == kEdit ? parseJson(step.argument) : Json();
    const Field fields{json, step.object};
    const tSSGUID id = step.kind == kAdd ? addObject(storage, step.object, fields, catalogue)
                                         : objectNamed(storage.contents(), step.object).id;
    switch (step.kind) {
    case kAdd:
    case kEdit: editObject(storage, id, fields); break;
    case kRename: storage.rename(id, fromUtf8(step.argument), true); break;
    case kRemove:
        removeFromCables(storage, storage.contents().at(id));
        storage.remove(id);
        break;
    }
    return id;
}

bool commit(const std::vector<Step>& steps) {
    TreeNodes::Retired retired;
    const std::lock_guard lock(rigMutex);
    Transaction storage(*localStorage());
    Changes changes;
    GuidSet touched;
    for (const Step& step : steps) {
        const std::size_t first = storage.writeCount();
        touched.insert(take(step, storage));
        for (const Change& change : storage.changesSince(first))
            touched.insert(changes.emplace_back(change).object);
    }
    for (const tSSGUID& id : touched) treeNodes.update(storage.contents(), id, retired);
    storage.commit(std::move(changes));
    return true;
}

}  // namespace

Outcome<> tryLoadFile(std::string_view path, std::string_view patch) noexcept {
    Outcome<> outcome = attempt([&] {
        Json json = readFile(path);
        if (!patch.empty()) json.merge_patch(parseJson(patch));
        return install(json, true);
    });
    if (!outcome.problem.empty()) outcome.problem.insert(0, ": ").insert(0, path);
    return outcome;
}

Outcome<> tryLoadText(std::string_view json) noexcept {
    return attempt([&] { return install(parseJson(json), true); });
}

const char* labPath() noexcept {
    return QUENTARIG_LAB;
}

void unload() noexcept {
    const Outcome<> outcome = attempt([] { return install(Json::object(), false); });
    if (!outcome.problem.empty()) std::fprintf(stderr, "the rig stays loaded: %s\n", outcome.problem.c_str());
}

Outcome<> tryCommit(const std::vector<Step>& steps) noexcept {
    return attempt([&] { return commit(steps); });
}

Outcome<> tryRefuseSubscription(std::string_view storageClass,
                                std::optional<std::uint32_t> milliseconds) noexcept {
    return attempt([&] {
        const Json name = std::string(storageClass);
        const Refusal refusal = refusalOf(Field{name, "class"}, milliseconds);
        refuseSubscriptions(refusal.type, refusal.until);
        return true;
    });
}

void waitForEvents() noexcept {
    waitForChanges();
}

}  // namespace standin::rig

int quentaRigLoad(const char* path) {
    const auto outcome = standin::rig::tryLoadFile(path ? path : "", {});
    if (outcome.problem.empty()) return 0;
    std::fprintf(stderr, "%s\n", outcome.problem.c_str());
    return 1;
}
