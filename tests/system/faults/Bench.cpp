/*
 * Drives one expert through a scenario and records what a framework would know at each point.
 * Notifications are taken out of the sink in `hear`, which appends them to `heard_` and, for a
 * framework that keeps identifiers, updates `kept_`, `holds_` and `letGo_`. Reads and listings
 * change the same state and note their position as an index into `heard_`, so `hear` has to be
 * called close to each request. Both gates are opened before the bench waits for the module to
 * finish. The snapshots at the end turn bags into `Items` that can be compared between runs.
 */
#include "tests/system/faults/Bench.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "qzcfghub/Results.h"
#include "standin/qzzelku/TestWork.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {

namespace rig = standin::rig;

Items itemsOf(const std::vector<Bag>& bags) {
    const standin::TestWork ownWork;
    const std::vector<rig::Identity> objects = rig::servedObjects();
    const auto comparable = [&](const PropertyValue& value) -> PropertyValue {
        // NaN is unequal even to itself, so without the text two equal runs would seem to differ.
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
        // The date is read from the bag, and a flag replaces it: a zero date gives false, another
        // gives true. A bag without the tag gets no flag.
        if (const auto date = bag.find<tSSTimeAbsolute>(tag("SelfCalibrationDate")))
            values[tag("SelfCalibrationDate")] = *date != tSSTimeAbsolute{};
        // By now `comparable` has replaced the identifier, so a served object is filed under its
        // name: the item of UsbDev gets the key L"UsbDev". A bag without an ItemId makes `at`
        // throw.
        items[std::get<std::wstring>(values.at(tag("ItemId")))] = values;
    }
    return items;
}

// The identifiers are taken at construction, before `start`; an object that appears later enters
// `kept_` through `keep`.
Bench::Bench(const Expert& expert, Framework framework) : expert_(expert), framework_(framework) {
    if (framework_ != Framework::kKeepsIdentifiers) return;
    const standin::TestWork ownWork;
    for (const rig::Identity& object : rig::servedObjects()) kept_.push_back(object.id);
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
    // Taken before the reset, since `site` asks the live fault and afterwards has just this copy
    // to return.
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
    // What `hear` has taken is no longer in the sink, so `heard_` is searched before waiting for
    // fresh ones.
    return tells(heard_, change, item) ||
           sink_->waitUntil([&](const Notifications& fresh) { return tells(fresh, change, item); });
}

bool Bench::comesToHold(const ItemId& item, std::chrono::milliseconds patience) {
    hear();
    if (holds_.contains(item) || (std::ranges::count(kept_, item) != 0 && !letGo_.contains(item)))
        return true;
    const bool added = sink_->waitUntil(
        [&](const Notifications& fresh) { return tells(fresh, Change::kAdded, item); }, patience);
    // The addition may already be followed by a removal. Hearing both leaves the item out of
    // `holds_`, and the answer is false.
    hear();
    return added && holds_.contains(item);
}

const Notifications& Bench::heard() {
    hear();
    return heard_;
}

void Bench::hear() const {
    for (Notification& notification : sink_->take()) {
        for (const ItemId& item : notification.items) {
            if (lists() || isMarker(item)) continue;
            if (notification.change == Change::kAdded) {
                keep(item);
            } else if (notification.change == Change::kRemoved) {
                holds_.erase(item);
                letGo_.insert(item);
            }
        }
        heard_.push_back(std::move(notification));
    }
}

void Bench::letSettle() {
    releaseEvents();
    releaseWorkers();
    rig::waitForEvents();
    if (!lists()) settle();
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
    // The unplugging is the change that the second wait looks for. Its report shows that the
    // changes before it have been reported too.
    rig::unplug(name);
    if (!added || !sink_->waitFor(Change::kChanged, marker))
        throw std::runtime_error("the expert has stopped reporting changes");
    settled_ = true;
}

Answer<std::vector<ItemId>> Bench::listed() const {
    if (!lists()) return readKept();
    hear();
    const std::size_t before = heard_.size();
    Answer<std::vector<ItemId>> answer = expert_.itemIds();
    hear();
    // If 3 notifications were heard before the request and 1 came during it, the listing spans 3
    // to 4. A failed request leaves no listing.
    if (answer.succeeded()) listings_.push_back({before, heard_.size(), answer.value});
    return answer;
}

void Bench::keep(const ItemId& item) const {
    if (lists()) return;
    // An item let go stays in `kept_`, so one that returns is not entered twice but just leaves
    // `letGo_`.
    if (std::ranges::count(kept_, item) == 0) kept_.push_back(item);
    holds_.insert(item);
    letGo_.erase(item);
}

std::vector<ItemId> Bench::kept() const {
    return kept_;
}

bool Bench::learnedGone(const ItemId& item) const {
    return std::ranges::any_of(answeredGone_,
                               [&](const Gone& gone) { return gone.item == item && !gone.afterSettling; });
}

/// Answers S_FALSE, as a listing does, if no item is there.
Answer<std::vector<ItemId>> Bench::readKept() const {
    hear();
    Answer<std::vector<ItemId>> answer{{S_OK}};
    // `hear` and `keep` may append to `kept_` during the loop. The index and the copied identifier
    // survive that, and an item added meanwhile is read in the same pass.
    for (std::size_t at = 0; at < kept_.size(); ++at) {
        const ItemId item = kept_[at];
        if (letGo_.contains(item)) continue;
        const Answer<Bag> read = expert_.properties(item);
        // What came while the item was read is heard before the answer, so a removal told meanwhile and the
        // answer that the item does not exist end the same holding. An answer that hands the item over
        // follows anything told of it meanwhile.
        hear();
        if (read.code == S_OK) {
            answer.value.push_back(item);
            keep(item);
            // Each read that succeeds hands its item over, whether or not another fails.
            listings_.push_back({heard_.size(), heard_.size(), {item}});
        } else if (read.code == QVSYS_E_ITEM_NOT_EXIST) {
            // The framework drops the item as if it had heard that it was removed.
            letGo_.insert(item);
            // An item that was never held, such as one kept from the start but not yet read, is
            // let go without a note.
            if (holds_.erase(item) != 0) answeredGone_.push_back({heard_.size(), item, settled_});
        } else if (answer.succeeded()) {
            // The first failure gives the code and text; later ones leave them alone, and the loop
            // goes on so that the other items are still handed over.
            answer.code = read.code;
            answer.text = read.text;
        }
    }
    if (answer.code == S_OK && answer.value.empty()) answer.code = S_FALSE;
    std::ranges::sort(answer.value);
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
    if (framework_ == Framework::kKeepsIdentifiers) return cachedItems();
    std::vector<Bag> bags = expert_.allProperties().orThrow();
    std::erase_if(bags, [&](const Bag& bag) { return isMarker(bag.get<std::wstring>(tag("ItemId"))); });
    return staticItemsOf(std::move(bags));
}

/// Asks which tags are dynamic only once all the bags are read.
Items Bench::staticItemsOf(std::vector<Bag> bags) const {
    for (Bag& bag : bags) {
        const Tags dynamic = expert_.dynamicTags(bag.get<std::wstring>(tag("ItemId"))).orThrow();
        for (const auto& [tag, value] : bag.values()) {
            // An indexed tag is looked up without its index, so one dynamic tag covers all its
            // elements. The search needs `dynamic` sorted.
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
