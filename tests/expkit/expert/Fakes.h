// A small expert over the fake items, wired as a real one is.
#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "expkit/cache/ItemCache.h"
#include "expkit/cache/ItemCacheExpert.h"
#include "expkit/expert/ForwardingExpert.h"
#include "expkit/task/AsyncNotificationHandler.h"
#include "expkit/task/AutoTaskQueue.h"
#include "tests/expkit/cache/Fakes.h"

namespace expkit::test {

/// What the fake expert finds when it is built. One lives at a time.
struct Driver : FakeFactory {
    Driver() { instance = this; }
    ~Driver() override { instance = nullptr; }

    static Driver& reach() {
        if (!instance->available) throw std::runtime_error("no storage yet");
        return *instance;
    }

    static inline Driver* instance = nullptr;

    std::atomic<bool> available = true;
    std::atomic<int> expertsAlive = 0;
    std::function<void()> whileBuilding = [] {};
};

/// The one exception that the fake expert translates.
struct DriverError {
    HRESULT result;
};

struct FakeInfo : virtual ExpertInfo {
    void getExpertId(GUID& id) const override { id = {0xFA4E, 1, 2, {}}; }
    std::wstring getDisplayName() const override { return L"Display"; }
    std::wstring getVersionString() const override { return L"1.2"; }
    std::wstring getShortName() const override { return L"short"; }
};

class FakeExpert final : public ForwardingExpert<ItemCacheExpert>, public FakeInfo {
public:
    explicit FakeExpert(NotificationHandler& handler) : ForwardingExpert(handler) {
        driver_.whileBuilding();
        ++driver_.expertsAlive;
    }

    ~FakeExpert() override {
        queue_.shutdown();
        --driver_.expertsAlive;
    }

    /// Journals the items once they are handed over.
    void getItemNames(Names& names) override {
        cache_.update();
        cache_.getItemIds(names);
        driver_.script.journal.write("list");
    }

    void validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) override {
        handled = driver_.script.tags;
        act("validateCreate", bag, text);
    }

    BagPtr createItem(const PropertyBagHandle& bag, std::wstring& text) override {
        BagPtr created = getItemProperties(L"b");
        act("create", bag, text);
        return created;
    }

    void importItem(PropertyBagHandle bag, std::wstring& text, Names& names, std::uint32_t& result) override {
        names = {L"imported"};
        result = 7;
        act("import", bag, text);
    }

    HRESULT translateException(std::wstring* description) override {
        try {
            throw;
        } catch (const DriverError& error) {
            if (description) *description = L"translated";
            return error.result;
        }
    }

private:
    ItemCacheExpert& target() noexcept override { return items_; }

    void act(const char* action, const PropertyBagHandle& bag, std::wstring& text) {
        text = driver_.script.message;
        driver_.script.journal.write(action, bag.modifiedTags());
        driver_.script.outcome();
    }

    Driver& driver_ = Driver::reach();
    AutoTaskQueue queue_{"worker"};
    AsyncNotificationHandler notifier_{frameworkHandler(), queue_};
    ItemCache cache_{driver_};
    ItemCacheExpert items_{cache_, notifier_, queue_};
};

}  // namespace expkit::test
