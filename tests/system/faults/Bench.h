// The surroundings of one run of a scenario: the expert, a sink, and a hold on the storage's events.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/system/SystemTest.h"
#include "tests/system/faults/Fault.h"
#include "tests/system/faults/Gate.h"

namespace host {

/// The properties of some items, in a form that can be compared between runs. No value is NaN; objects go by
/// their names, since a new one gets another GUID each time; and of a self-calibration's date, which comes
/// from the clock, there is only whether it is known.
using Items = std::map<std::wstring, Properties>;

Items itemsOf(const std::vector<Bag>& bags);

class Bench {
public:
    /// The product of the objects with which `settle` makes sure; every rig has to have it.
    static constexpr const char* kMarkerProduct = "Patch-68";

    /// The expert is not started, and the storage's events are held back.
    explicit Bench(const Expert& expert) : expert_(expert) {}
    ~Bench();

    const Expert& expert() const noexcept { return expert_; }

    Reply start();

    /// Holds a worker at the beginning of its look at the storage.
    void holdWorkers();
    void releaseWorkers() { workerGate_.open(); }
    void releaseEvents() { eventGate_.open(); }

    /// Runs `action` with the fault armed. Afterwards `site` tells whether and where it struck.
    void underFault(Fault::Kind kind, std::size_t nth, const std::function<void()>& action);
    std::string site() const { return fault_ ? fault_->site() : site_; }

    /// For work that has promised this notification. Throws if it does not come in a time that no working
    /// module needs, whether or not a fault has struck.
    void await(Change change, const ItemId& item);
    /// Returns once it has come, or once the fault has struck.
    void awaitUnlessStruck(Change change, const ItemId& item);
    bool hasHeard(Change change, const ItemId& item);
    /// Waits for it as `await` does, and answers whether it came.
    bool comesToHear(Change change, const ItemId& item);
    /// Everything heard so far, oldest first.
    const Notifications& heard();
    /// What a listing that the bench made returned, with the number of notifications heard before it began
    /// and by the time it had returned.
    struct Listing {
        std::size_t began, ended;
        std::vector<ItemId> items;
    };
    /// Lists the items as the framework does, and notes what it was given.
    Answer<std::vector<ItemId>> listed() const;
    const std::vector<Listing>& listings() const noexcept { return listings_; }

    /// Releases everything, and lets the module finish by itself: the storage sends what it holds, and one
    /// more request follows.
    void letSettle();

    /// Releases everything, and returns once every change so far has been reported.
    void settle();
    bool isMarker(const ItemId& id) const { return std::ranges::count(markers_, id) != 0; }

    /// The static properties of all items, as the expert has them, each read on its own. No request for tags
    /// comes before the reads.
    Items cachedItems() const;
    /// The same, read all at once.
    Items listedItems() const;

    /// All properties of all items, read anew.
    Items freshItems() const;

private:
    std::vector<ItemId> itemIds() const;
    Items staticItemsOf(std::vector<Bag> bags) const;

    const Expert& expert_;
    const standin::com::Ptr<Sink> sink_ = standin::com::make<Sink>();
    mutable Notifications heard_;
    mutable std::vector<Listing> listings_;
    EventGate eventGate_;
    Gate workerGate_;
    std::optional<standin::CallHook> workerHook_;
    std::optional<Fault> fault_;
    std::string site_;
    std::vector<ItemId> markers_;
};

}  // namespace host
