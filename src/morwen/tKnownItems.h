// The items that the framework holds: those that it has been given, named or told of, and has not been told
// to forget. The cache cannot answer that: it lags behind the announcements, drops a deleted item at once,
// and is locked while it builds items.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "expkit/cache/ItemCacheExpert.h"
#include "expkit/cache/ItemFactory.h"
#include "expkit/task/NotificationHandler.h"

namespace nQZMorwen100 {

class tChangeReporter;

/// What an observation would tell the framework, before it is held against what the framework holds.
struct tAnnouncement {
    std::vector<expkit::ItemId> removed, added, changed;
    /// Objects that went: a listing that began before they did must not show them.
    std::vector<expkit::ItemId> vanished;
};

/// It stands between the cache and the real factory, and so sees each item that the cache builds. The
/// framework holds an item from the moment that a listing hands it over, an answer names it or its addition
/// is heard, until its removal is heard or an answer says that it does not exist. An item built after the
/// first listing is announced, through the reporter, unless the framework holds it already. What the
/// framework holds is kept with its sink, so that an expert built anew takes it over. It may be used from any
/// thread.
class tKnownItems final : public expkit::ItemFactory, public expkit::ItemLookups {
public:
    tKnownItems(expkit::ItemFactory& factory, expkit::NotificationHandler& frameworkHandler);
    ~tKnownItems();
    tKnownItems(const tKnownItems&) = delete;
    tKnownItems& operator=(const tKnownItems&) = delete;

    /// Until it is given one, items built after the first listing are not announced.
    void announceThrough(tChangeReporter& reporter) noexcept { reporter_ = &reporter; }

    std::vector<expkit::ItemId> enumerateItemIds() override { return factory_.enumerateItemIds(); }
    expkit::BuiltItems createItems(const std::vector<expkit::ItemId>& ids) override;
    /// The framework, if it holds the item or is hearing of its addition, hears that it changed, in its turn
    /// with other news.
    void replaced(const expkit::ItemId& id) noexcept override;

    /// A request that names an item hands it over once the item is found, unless the item's object went
    /// meanwhile and has not been seen to come back. One that finds none ends the holding.
    std::uint64_t lookingUp() noexcept override;
    bool found(const expkit::ItemId& name, std::uint64_t since) noexcept override;
    bool answered(const expkit::ItemId& name, std::uint64_t since) noexcept override;
    void missing(const expkit::ItemId& name, std::uint64_t since) noexcept override;
    void abandoned(std::uint64_t since) noexcept override;

    /// Whatever hands the framework items that it may not hold: taken before the items are looked up, and
    /// kept until they have been handed over.
    class tListing {
    public:
        explicit tListing(tKnownItems& known) noexcept;
        ~tListing();
        tListing(const tListing&) = delete;
        tListing& operator=(const tListing&) = delete;

        /// Whether handing over a whole listing needs the names of its items: some item is new to the
        /// framework, or an object went or changed meanwhile.
        bool needsNames() const noexcept;
        /// Empties each identifier whose object went after the listing began, which is not handed over.
        void leaveOutGone(std::vector<expkit::ItemId>& ids) const noexcept;

        /// The framework has taken the listing, whole unless an identifier is empty. An item that went or
        /// changed after the listing began is looked at again, and the framework hears of it in its turn. An
        /// item whose addition is being announced is handed over too: the framework may have heard of it
        /// already, and must not lose it. The listing cannot wait for that announcement, which may wait for
        /// the framework's call.
        void deliver(std::span<const expkit::ItemId> ids) noexcept;
        /// The same without the names, which answers false when they are needed after all.
        [[nodiscard]] bool deliverWhole() noexcept;
        /// The framework has taken an answer about this one item, `built` unless only a description.
        void handOver(const expkit::ItemId& id, bool built = true) noexcept;
        /// The framework is about to be given this item, perhaps before it is built. Once it is built, the
        /// framework hears that it changed, unless `handOver` comes first. Answers whether it was neither
        /// held nor being announced before.
        bool expect(const expkit::ItemId& id) noexcept;
        /// The framework was given nothing after all of an item that `expect` alone made held: it no longer
        /// holds it, and hears of its addition.
        void withdraw(const expkit::ItemId& id) noexcept;
        /// The framework's collection refused these. One that it does not hold is announced as added.
        void refused(std::span<const expkit::ItemId> ids) noexcept;
        /// The framework may have taken items that could not be recorded for lack of memory. A comparison
        /// finds them, and announces them as added.
        void lose() noexcept;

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
    /// Held, and not yet built.
    std::vector<expkit::ItemId> expected() const;

    /// The framework has been offered every item built so far. Those that it does not hold are announced.
    void countAsListed() noexcept;

    /// Whether news of what the framework holds went undelivered since last asked, by an expert that the
    /// framework has left meanwhile.
    bool takeMissed() noexcept;

    /// Whether the framework has been offered the items without this one, or was told that it does not
    /// exist, so that only an announcement can bring it in.
    bool wasLeftOut(const expkit::ItemId& id) const noexcept;

private:
    struct tHolding;

    /// Answers when it began, counted in listings begun.
    std::uint64_t begin() noexcept;
    void end(std::uint64_t began) noexcept;
    /// Counts `id` as held from now on, and answers whether its object went or changed since `began`. Under
    /// the lock.
    bool hold(const expkit::ItemId& id, std::uint64_t began);
    /// Whether handing `id` over would change nothing: the framework holds it, built, and its object has not
    /// gone or changed since `began`. Takes the lock shared.
    bool holdsAsItIs(const expkit::ItemId& id, std::uint64_t began) const noexcept;
    /// How an item is handed over: built, only described before it could be built, or as a request that
    /// looked it up found it, which does not hand over an object that went since `began`.
    enum class tGiven { kBuilt, kDescribed, kFound };
    /// Answers false if it did not hand the item over, and the framework holds it no longer.
    bool handOver(const expkit::ItemId& id, std::uint64_t began, tGiven given) noexcept;
    /// What the framework could not be given a record of, a comparison with what it holds finds.
    void compareLater() noexcept;
    /// Whether an object, or this one, went or changed since `began`. Under the lock.
    bool movedSince(std::uint64_t began) const noexcept;
    bool movedSince(const expkit::ItemId& id, std::uint64_t began) const noexcept;
    /// Whether this object went since `began`, and has not been seen to come back. Under the lock.
    bool goneSince(const expkit::ItemId& id, std::uint64_t began) const noexcept;
    /// Held, or being announced as added. Under the lock.
    bool isKnown(const expkit::ItemId& id) const noexcept;
    /// Sets the mark that a listing has been handed over, and answers what was built before it that the
    /// framework does not hold. Under the lock.
    std::set<expkit::ItemId> markListed() noexcept;
    void prune() noexcept;
    /// Lets the framework hear of these in its turn, or has them found by a comparison if there is no memory.
    void lookAgain(std::span<const expkit::ItemId> ids, std::set<expkit::ItemId>&& built = {}) noexcept;

    expkit::ItemFactory& factory_;
    tChangeReporter* reporter_ = nullptr;
    const std::shared_ptr<tHolding> held_;
    /// The items that this cache has built and the framework does not hold. Under the holding's lock. While
    /// there are none, a listing hands over only what is held already.
    std::set<expkit::ItemId> unheld_;
};

}  // namespace nQZMorwen100
