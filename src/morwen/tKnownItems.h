// The items that the framework may have heard of and has not been told to forget. The cache cannot answer
// that: it lags behind the announcements, drops a deleted item at once, and is locked while it builds items.
#pragma once

#include <set>
#include <span>
#include <vector>

#include "expkit/cache/ItemFactory.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

/// It stands between the cache and the real factory, and so learns of each listed item before that is built.
/// It may be used from any thread.
class tKnownItems final : public expkit::ItemFactory {
public:
    explicit tKnownItems(expkit::ItemFactory& factory) : factory_(factory) {}

    std::vector<expkit::ItemId> enumerateItemIds() override;
    std::vector<expkit::SharedPtr<expkit::Item>> createItems(
        const std::vector<expkit::ItemId>& ids) override {
        return factory_.createItems(ids);
    }

    /// Forgets `removed`, then learns `added`; all or nothing.
    void replace(std::span<const expkit::ItemId> removed, std::span<const expkit::ItemId> added);
    void add(std::span<const expkit::ItemId> ids) { replace({}, ids); }

    bool contains(const expkit::ItemId& id) const noexcept;

    /// Whether the items have been listed without this one, so that only an announcement can bring it in.
    bool wasLeftOut(const expkit::ItemId& id) const noexcept;

private:
    expkit::ItemFactory& factory_;

    mutable nQZVOSK000::tFastMutex lock_;  ///< Guards the two below. A leaf.
    std::set<expkit::ItemId> ids_;
    bool listingBegun_ = false;
};

}  // namespace nQZMorwen100
