// The surroundings of one run of a scenario: the expert, a sink, and a hold on the storage's events.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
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

/// How the framework comes to its items.
enum class Framework {
    kLists,
    /// Never lists: it keeps the identifiers of the items that it finds at the start, and of those that it
    /// hears added or is handed, and reads each item by its identifier.
    kKeepsIdentifiers,
};

class Bench {
public:
    /// The product of the objects with which `settle` makes sure; every rig has to have it.
    static constexpr const char* kMarkerProduct = "Patch-68";

    /// The expert is not started, and the storage's events are held back.
    explicit Bench(const Expert& expert, Framework framework = Framework::kLists);
    ~Bench();

    const Expert& expert() const noexcept { return expert_; }
    bool lists() const noexcept { return framework_ == Framework::kLists; }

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
    /// For a framework that keeps identifiers: answers whether it holds the item or reads it anyway, or hears
    /// of it as added within `patience`.
    bool comesToHold(const ItemId& item, std::chrono::milliseconds patience = kPatience);
    /// Everything heard so far, oldest first.
    const Notifications& heard();
    /// What a listing that the bench made returned, with the number of notifications heard before it began
    /// and by the time it had returned.
    struct Listing {
        std::size_t began, ended;
        std::vector<ItemId> items;
    };
    /// Lists the items as the framework does, and notes what it was given. One that keeps identifiers reads
    /// the item of each that it has not let go, and is given those that are there, each by a listing of its
    /// own; a read that fails fails the whole. An answer that an item it holds does not exist lets the item
    /// go, and is noted among the answers, never among what was heard.
    Answer<std::vector<ItemId>> listed() const;
    /// An answer that an item that the framework held does not exist, with the number of notifications heard
    /// by then, and whether the bench had settled before the read, so that its removal was due to be heard.
    struct Gone {
        std::size_t at;
        ItemId item;
        bool afterSettling;
    };
    const std::vector<Gone>& answeredGone() const noexcept { return answeredGone_; }
    /// Whether the framework learned of the item's removal by a read made before its removal was due.
    bool learnedGone(const ItemId& item) const;
    /// For a framework that keeps identifiers: one that an answer has handed over.
    void keep(const ItemId& item) const;
    /// The identifiers that the framework keeps, or none if it lists.
    std::vector<ItemId> kept() const;
    const std::vector<Listing>& listings() const noexcept { return listings_; }

    /// Releases everything, and lets the module finish by itself: the storage sends what it holds, and one
    /// more request follows. A framework that keeps identifiers reads only once every change so far has been
    /// reported, so that none of its reads can learn of a removal before the module could tell it.
    void letSettle();

    /// Releases everything, and returns once every change so far has been reported. From then on, a
    /// framework that keeps identifiers has to have heard of each removal.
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
    Answer<std::vector<ItemId>> readKept() const;
    /// Takes what the sink has heard. A framework that keeps identifiers holds what it hears added, until it
    /// hears it removed.
    void hear() const;
    Items staticItemsOf(std::vector<Bag> bags) const;

    const Expert& expert_;
    const Framework framework_;
    mutable std::vector<ItemId> kept_;
    mutable std::set<ItemId> holds_;
    /// Heard removed, or answered as not existing, and neither heard added nor handed over since: the
    /// framework reads them no more.
    mutable std::set<ItemId> letGo_;
    mutable std::vector<Gone> answeredGone_;
    bool settled_ = false;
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
