// The items that the framework has been given and has not been told to forget. The cache cannot answer that:
// it lags behind the announcements, drops a deleted item at once, and is locked while it builds items.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "expkit/cache/ItemFactory.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

class tChangeReporter;

/// What an observation would tell the framework, before it is held against what the framework knows.
struct tAnnouncement {
    std::vector<expkit::ItemId> removed, added, changed;
    /// Objects that went: a listing that began before they did must not show them.
    std::vector<expkit::ItemId> vanished;
};

/// It stands between the cache and the real factory, and so sees each item that the cache builds. An item
/// becomes known once a listing has returned it or its addition has been heard, and stops being known once
/// its removal has been heard. An item built after the first listing is announced, through the reporter,
/// unless the framework knows it already. It may be used from any thread.
class tKnownItems final : public expkit::ItemFactory {
public:
    explicit tKnownItems(expkit::ItemFactory& factory) : factory_(factory) {}

    /// Until it is given one, items built after the first listing are not announced.
    void announceThrough(tChangeReporter& reporter) noexcept { reporter_ = &reporter; }

    std::vector<expkit::ItemId> enumerateItemIds() override { return factory_.enumerateItemIds(); }
    expkit::BuiltItems createItems(const std::vector<expkit::ItemId>& ids) override;
    /// The framework, if it has heard of the item, hears that it changed, in its turn with other news.
    void replaced(const expkit::ItemId& id) noexcept override;

    /// Whatever hands the framework items that it may not have: taken before the items are looked up, and
    /// kept until they have been handed over.
    class tListing {
    public:
        explicit tListing(tKnownItems& known);
        ~tListing();
        tListing(const tListing&) = delete;
        tListing& operator=(const tListing&) = delete;

        /// Empties each identifier whose object went after the listing began. The others count as given from
        /// now on; one that changed after the listing began is announced as changed. An item whose addition
        /// is being announced is handed over too: the framework may have heard of it already, and must not
        /// lose it. The listing cannot wait for that announcement, which may wait for the framework's call.
        void deliver(std::vector<expkit::ItemId>& ids);

    private:
        tKnownItems& known_;
        std::uint64_t began_;
    };

    /// Keeps of `told` only what may be announced now, and marks its additions as under way until
    /// `heardAdded`. Answers false if it had to drop additions for lack of memory.
    [[nodiscard]] bool decide(tAnnouncement& told) noexcept;
    /// After each list that `decide` kept: whether the framework has heard it. Allocates nothing.
    void heardRemoved(std::span<const expkit::ItemId> removed) noexcept;
    void heardAdded(std::span<const expkit::ItemId> added, bool heard) noexcept;

    bool contains(const expkit::ItemId& id) const noexcept;
    std::vector<expkit::ItemId> all() const;

    /// The framework has been offered every item built so far. Those that it does not know are announced.
    void countAsListed() noexcept;

    /// Whether the items have been listed without this one, so that only an announcement can bring it in.
    bool wasLeftOut(const expkit::ItemId& id) const noexcept;

private:
    /// Given, or being announced as added. Under the lock.
    bool isKnown(const expkit::ItemId& id) const noexcept;
    /// Sets the mark that a listing has been handed over, and answers what was built before it that the
    /// framework does not know. Under the lock.
    std::set<expkit::ItemId> markListed() noexcept;
    void prune() noexcept;

    expkit::ItemFactory& factory_;
    tChangeReporter* reporter_ = nullptr;

    mutable nQZVOSK000::tFastMutex lock_;  ///< Guards all below. A leaf.
    std::set<expkit::ItemId> ids_;
    std::set<expkit::ItemId> adding_;  ///< Decided as added, and not yet heard.
    /// When each object went, counted in listings begun, while a listing that began earlier may still show
    /// it.
    std::map<expkit::ItemId, std::uint64_t> vanished_;
    /// Likewise, when each item changed that the framework had not been given: a listing that began earlier
    /// may hand it over as it was, and has to have it announced as changed.
    std::map<expkit::ItemId, std::uint64_t> changedUnknown_;
    std::multiset<std::uint64_t> listings_;  ///< When each listing under way began.
    std::uint64_t listingsBegun_ = 0;
    bool listed_ = false;  ///< A listing has been handed over.
    /// Built before then. The first listing to be handed over may have looked the items up before some of
    /// them were built, and has those announced.
    std::set<expkit::ItemId> builtUnlisted_;
};

}  // namespace nQZMorwen100
