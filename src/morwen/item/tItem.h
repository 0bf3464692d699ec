// What the two item classes share. An item has no logic for any one property: it takes its locks, hands each
// operation to those of its parts that have it (see attributes/README.md), and tells the framework when one
// of them changed.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "expkit/cache/Item.h"
#include "expkit/task/NotificationHandler.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/item/tPartList.h"

namespace nQZMorwen100 {

template <class... Parts>
class tItem : public expkit::Item {
public:
    /// If `status` holds an error afterwards, the item may only be destroyed.
    tItem(const ItemContext& context, const tSSGUID& object, const tSSGUID& productClass, tStatus2& status)
        : device_(status),
          subject_{context, device_, object, productClass},
          lock_(status),
          parts_(subject_),
          builtShort_(subject_.readFailed.exchange(false)) {}

    Mode getTagKind(std::uint32_t tag) const override {
        const std::scoped_lock guard(lock_);
        return registry_.modeOf(tag);
    }

    bool markStale() noexcept override { return stale_.exchange(true); }

    void refreshIfStale() override {
        // The flag is cleared under the lock, so that a second caller waits for the refresh, and before the
        // reads, so that a change during them is not missed.
        const std::scoped_lock guard(lock_);
        if (!stale_.exchange(false)) return;
        subject_.readFailed = false;
        try {
            refresh();
        } catch (...) {
            markStale();
            throw;
        }
        // Each value that could not be read keeps what it showed. The cache reads the item again, and
        // announces it if it then shows other values.
        refreshedShort_ = subject_.readFailed.exchange(false);
    }

    bool updateTags(const TagVector& tags) override {
        bool changed = false;
        parts_.forEach([&]<class Part>(Part& part) {
            if constexpr (requires { &Part::update; }) changed |= part.update(tags);
        });
        return changed;
    }

    PropertyBagHandle getProperties() const override {
        const std::scoped_lock guard(lock_);
        PropertyBagHandle bag = PropertyBagHandle::create();
        parts_.forEach([&](const auto& part) { part.fillPropertyBag(bag); });
        return bag;
    }

    ItemId getName() const override { return itemId(); }

    bool isBuiltShort() const noexcept override { return builtShort_; }
    bool isRefreshedShort() const noexcept override { return refreshedShort_; }

    bool holdsSessions() const noexcept override {
        bool holds = false;
        parts_.forEach([&]<class Part>(const Part& part) {
            if constexpr (requires { &Part::holdsSessions; }) holds |= part.holdsSessions();
        });
        return holds;
    }

    void onLanguageChanged(std::uint32_t languageId) override {
        bool depends = false;
        {
            const std::scoped_lock guard(lock_);
            parts_.forEach([&]<class Part>(Part& part) {
                if constexpr (requires { &Part::onLanguageChanged; }) {
                    depends |= part.onLanguageChanged(languageId);
                }
            });
        }
        if (!depends) return;
        markStale();
        notifyChanged();
    }

    void validateProperties(const PropertyBagHandle& bag, const TagVector& tags, TagSet& handled,
                            std::wstring& message) override {
        getDeviceHandle(tIgnoredStatus());
        parts_.forEach([&]<class Part>(Part& part) {
            if constexpr (requires { &Part::validate; }) part.validate(bag, tags, handled, message);
        });
    }

    void applyProperties(const PropertyBagHandle& bag, const TagVector& tags, bool& applyFlag,
                         std::wstring& message) override {
        bool changed = false;
        try {
            parts_.forEach([&]<class Part>(Part& part) {
                if constexpr (requires { &Part::apply; }) {
                    changed |= part.apply(bag, tags, applyFlag, message);
                }
            });
        } catch (...) {
            markStale();  // The parts before the one that failed have written.
            throw;
        }
        markStale();
        if (changed) notifyChanged();
    }

    void getDynamicTags(TagSet& tags) override {
        const std::scoped_lock guard(lock_);
        refreshIfStale();
        registry_.collectTags(Mode::kDynamic, tags);
    }

    void collectExportTags(TagSet& tags) override {
        const std::scoped_lock guard(lock_);
        refreshIfStale();
        parts_.forEach([&]<class Part>(Part& part) {
            if constexpr (requires { &Part::collectExportTags; }) part.collectExportTags(tags);
        });
    }

protected:
    const tItemSubject& subject() const noexcept { return subject_; }

    template <class Part>
    Part& part() noexcept {
        return parts_.template get<Part>();
    }

    /// Makes the device client, unless the item has one already.
    void getDeviceHandle(tStatus2& status) {
        const std::scoped_lock guard(device_.lock);
        if (device_.client || status.isFatal()) return;
        device_.client =
            nDeviceQueries::createDeviceClient(subject_.context.session, subject_.object, status);
    }

    /// Called with no lock held.
    void notifyChanged() const noexcept {
        expkit::NotificationHandler* const notifier = subject_.context.notifier;
        if (notifier) notifier->notifyItem(expkit::NotificationKind::kChanged, itemId());
    }

private:
    const ItemId& itemId() const noexcept {
        const ItemId* id = nullptr;
        parts_.forEach([&]<class Part>(const Part& part) {
            if constexpr (requires { &Part::itemId; }) id = &part.itemId();
        });
        return *id;
    }

    void refresh() {
        // A device that cannot be reached shows as empty values, not as an error.
        getDeviceHandle(tNotedStatus(subject_));
        parts_.forEach([]<class Part>(Part& part) {
            if constexpr (requires { &Part::refresh; }) part.refresh();
        });
        registry_.clear();
        parts_.forEach([&](const auto& part) { part.registerTags(registry_); });
    }

    tDeviceRecord device_;
    const tItemSubject subject_;
    mutable tFastMutex lock_;  ///< The item lock. Guards `registry_` and the parts' static properties.
    std::atomic<bool> stale_ = true;
    tPartList<Parts...> parts_;
    const bool builtShort_;
    std::atomic<bool> refreshedShort_ = false;  ///< The last refresh could not read all.
    TagKindMap registry_;
};

}  // namespace nQZMorwen100
