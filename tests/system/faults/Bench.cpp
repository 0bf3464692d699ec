#include "tests/system/faults/Bench.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "standin/qzzelku/TestWork.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {

namespace rig = standin::rig;

Items itemsOf(const std::vector<Bag>& bags) {
    const standin::TestWork ownWork;
    const std::vector<rig::Identity> objects = rig::servedObjects();
    const auto comparable = [&](const PropertyValue& value) -> PropertyValue {
        if (const auto* number = std::get_if<double>(&value); number && std::isnan(*number)) return L"NaN";
        for (const rig::Identity& object : objects) {
            if (value == PropertyValue(object.id) || value == PropertyValue(std::bit_cast<GUID>(object.guid)))
                return widen(object.name);
        }
        return value;
    };

    Items items;
    for (const Bag& bag : bags) {
        if (!bag) continue;
        Properties values = bag.values();
        for (auto& [tag, value] : values) value = comparable(value);
        if (const auto date = bag.find<tSSTimeAbsolute>(tag("SelfCalibrationDate")))
            values[tag("SelfCalibrationDate")] = *date != tSSTimeAbsolute{};
        items[std::get<std::wstring>(values.at(tag("ItemId")))] = values;
    }
    return items;
}

Bench::~Bench() {
    releaseEvents();
    releaseWorkers();
    expert_.uninitialize();
}

Reply Bench::start() {
    expert_.setSink(sink_.get());
    return expert_.initialize();
}

void Bench::holdWorkers() {
    workerHook_.emplace("makeLocalURL", [this] { workerGate_.pass(); });
}

void Bench::underFault(Fault::Kind kind, std::size_t nth, const std::function<void()>& action) {
    fault_.emplace(kind, nth);
    try {
        action();
    } catch (...) {
        fault_.reset();
        throw;
    }
    site_ = site();
    fault_.reset();
}

namespace {

bool tells(const Notifications& notifications, Change change, const ItemId& item) {
    return std::ranges::any_of(notifications, [&](const Notification& notification) {
        return notification.change == change && std::ranges::count(notification.items, item) != 0;
    });
}

}  // namespace

void Bench::await(Change change, const ItemId& item) {
    if (!comesToHear(change, item)) throw std::runtime_error("a promised notification has not come");
}

void Bench::awaitUnlessStruck(Change change, const ItemId& item) {
    // A fault wakes nobody when it strikes, so both are asked in turn.
    while (!hasHeard(change, item) && site().empty()) std::this_thread::yield();
}

bool Bench::hasHeard(Change change, const ItemId& item) {
    return tells(heard(), change, item);
}

bool Bench::comesToHear(Change change, const ItemId& item) {
    return tells(heard_, change, item) ||
           sink_->waitUntil([&](const Notifications& fresh) { return tells(fresh, change, item); });
}

const Notifications& Bench::heard() {
    std::ranges::move(sink_->take(), std::back_inserter(heard_));
    return heard_;
}

void Bench::letSettle() {
    releaseEvents();
    releaseWorkers();
    rig::waitForEvents();
    listed();
}

void Bench::settle() {
    releaseEvents();
    releaseWorkers();
    // One look may take up several batches, and it announces additions before changes, so the marker is
    // added and then changed.
    const std::string name = "Marker" + std::to_string(markers_.size());
    rig::add(name, std::string(R"({"product": ")") + kMarkerProduct + "\"}");
    const ItemId marker = markers_.emplace_back(rig::idOf(name));
    const bool added = sink_->waitFor(Change::kAdded, marker);
    rig::unplug(name);
    if (!added || !sink_->waitFor(Change::kChanged, marker))
        throw std::runtime_error("the expert has stopped reporting changes");
}

Answer<std::vector<ItemId>> Bench::listed() const {
    std::ranges::move(sink_->take(), std::back_inserter(heard_));
    const std::size_t before = heard_.size();
    Answer<std::vector<ItemId>> answer = expert_.itemIds();
    std::ranges::move(sink_->take(), std::back_inserter(heard_));
    if (answer.succeeded()) listings_.push_back({before, heard_.size(), answer.value});
    return answer;
}

std::vector<ItemId> Bench::itemIds() const {
    std::vector<ItemId> ids = listed().orThrow();
    std::erase_if(ids, [&](const ItemId& id) { return std::ranges::count(markers_, id) != 0; });
    return ids;
}

Items Bench::cachedItems() const {
    std::vector<Bag> bags;
    for (const ItemId& id : itemIds()) bags.push_back(expert_.properties(id).orThrow());
    return staticItemsOf(std::move(bags));
}

Items Bench::listedItems() const {
    std::vector<Bag> bags = expert_.allProperties().orThrow();
    std::erase_if(bags, [&](const Bag& bag) { return isMarker(bag.get<std::wstring>(tag("ItemId"))); });
    return staticItemsOf(std::move(bags));
}

/// Asks which tags are dynamic only once all the bags are read.
Items Bench::staticItemsOf(std::vector<Bag> bags) const {
    for (Bag& bag : bags) {
        const Tags dynamic = expert_.dynamicTags(bag.get<std::wstring>(tag("ItemId"))).orThrow();
        for (const auto& [tag, value] : bag.values()) {
            if (std::ranges::binary_search(dynamic, tag & ~kIndexBits)) bag.remove(tag);
        }
    }
    return itemsOf(bags);
}

Items Bench::freshItems() const {
    std::vector<Bag> bags;
    for (const ItemId& id : itemIds()) {
        // Any request by tags refreshes the item, and which tags are dynamic is decided then.
        expert_.propertiesForTags(id, {}).orThrow();
        bags.push_back(expert_.read(id));
    }
    return itemsOf(bags);
}

}  // namespace host
