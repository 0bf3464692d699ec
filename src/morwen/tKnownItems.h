// The items that the framework has heard of and has not been told to forget. The cache cannot answer that:
// it lags behind the announcements, drops a deleted item at once, and is locked while it builds items.
#pragma once

#include <set>
#include <span>
#include <vector>

#include "expkit/cache/ItemFactory.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

class tChangeReporter;

/// It stands between the cache and the real factory, and so sees each item that the cache builds. The first
/// listing tells the framework of the items that it holds; an item built later is announced, through the
/// reporter, unless the framework has heard of it already. It may be used from any thread.
class tKnownItems final : public expkit::ItemFactory {
public:
    explicit tKnownItems(expkit::ItemFactory& factory) : factory_(factory) {}

    /// Until it is given one, items built after the first listing are not announced.
    void announceThrough(tChangeReporter& reporter) noexcept { reporter_ = &reporter; }

    std::vector<expkit::ItemId> enumerateItemIds() override;
    expkit::BuiltItems createItems(const std::vector<expkit::ItemId>& ids) override;
    /// The framework, if it has heard of the item, hears that it changed, in its turn with other news.
    void replaced(const expkit::ItemId& id) noexcept override;

    /// For what has just been announced. Allocates nothing.
    void forget(std::span<const expkit::ItemId> removed) noexcept;
    void learn(std::set<expkit::ItemId>&& added) noexcept;
    void add(std::span<const expkit::ItemId> ids) { learn({ids.begin(), ids.end()}); }

    bool contains(const expkit::ItemId& id) const noexcept;
    std::vector<expkit::ItemId> all() const;

    /// Whether the items have been listed without this one, so that only an announcement can bring it in.
    bool wasLeftOut(const expkit::ItemId& id) const noexcept;

private:
    expkit::ItemFactory& factory_;
    tChangeReporter* reporter_ = nullptr;

    mutable nQZVOSK000::tFastMutex lock_;  ///< Guards the three below. A leaf.
    std::set<expkit::ItemId> ids_;
    bool listingBegun_ = false;
    bool listing_ = false;  ///< The first listing has not yet built its items.
};

}  // namespace nQZMorwen100
