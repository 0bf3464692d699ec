#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "expkit/cache/ItemCache.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/expkit/cache/Fakes.h"

namespace expkit::test {
namespace {

using testing::HasSubstr;
using testing::Pair;

void hiccup() {
    throw std::runtime_error("the storage is busy");
}

class Cache : public testing::Test {
protected:
    Names currentIds() {
        cache_.update();
        Names ids;
        cache_.getItemIds(ids);
        return ids;
    }

    FakeFactory factory_;
    ItemCache cache_{factory_};
};

TEST_F(Cache, TheFirstUpdateBuildsWhatTheFactoryListsInCodeUnitOrder) {
    factory_.stored = {L"a", L"\xFFFD", L"AB", L"9", L"A"};
    cache_.itemRemoved(L"a");
    EXPECT_TRUE(cache_.isEmpty());

    EXPECT_EQ(currentIds(), (Names{L"9", L"A", L"AB", L"a", L"\xFFFD"}));
    EXPECT_FALSE(cache_.isEmpty());
    EXPECT_EQ(cache_.getAllItems().at(2)->getName(), L"AB");
    EXPECT_THAT(refusalOf([&] { cache_.getItem(L"ab"); }),
                Pair(0x80040375, HasSubstr(R"("ItemCache","line":47)")));
}

TEST_F(Cache, ReportsTakeEffectAtTheNextUpdateWithoutAnotherEnumeration) {
    cache_.update();
    factory_.stored = {L"a", L"c", L"unreported"};
    cache_.notifyItems(NotificationKind{1}, {L"c", L"unbuildable"});
    cache_.notifyItems(NotificationKind{2}, {L"b", L"unknown"});
    cache_.notifyItems(NotificationKind{3}, {L"a", L"c", L"unknown"});
    EXPECT_TRUE(cache_.contains(L"b"));

    EXPECT_EQ(currentIds(), (Names{L"a", L"c"}));
    EXPECT_TRUE(cache_.getItem(L"a")->markStale());
    EXPECT_FALSE(cache_.getItem(L"c")->markStale());
    EXPECT_EQ(factory_.enumerations, 1);
}

TEST_F(Cache, AnItemReportedAsAddedAgainIsBuiltAnewAndTheOldLivesWhileItIsHeld) {
    cache_.update();
    SharedPtr<Item> a = cache_.getItem(L"a");
    const SharedPtr<Item> b = cache_.getItem(L"b");
    cache_.notifyItem(NotificationKind{1}, L"a");
    cache_.notifyItem(NotificationKind{1}, L"b");
    cache_.notifyItem(NotificationKind{2}, L"a");
    cache_.notifyItem(NotificationKind{3}, L"b");
    cache_.update();

    // The object may have come back as another, whether or not its removal was heard of.
    EXPECT_NE(cache_.getItem(L"a").get(), a.get());
    EXPECT_NE(cache_.getItem(L"b").get(), b.get());
    EXPECT_EQ(factory_.script.itemsAlive, 4);
    a.reset();
    EXPECT_EQ(factory_.script.itemsAlive, 3);
}

TEST_F(Cache, AnItemWhoseReportWasLostForLackOfMemoryIsBuiltAnew) {
    cache_.update();
    const SharedPtr<Item> a = cache_.getItem(L"a");
    {
        const standin::AllocationFault fault(1);
        cache_.itemAdded(L"a");
        ASSERT_TRUE(fault.fired());
    }
    cache_.update();
    // What was lost may have said that the object went and came back as another.
    EXPECT_NE(cache_.getItem(L"a").get(), a.get());
    EXPECT_EQ(currentIds(), (Names{L"a", L"b"}));
}

TEST_F(Cache, KindFourIsRefusedAndOtherUnknownKindsAreIgnored) {
    cache_.update();
    EXPECT_THAT(refusalOf([&] { cache_.notifyItem(NotificationKind{4}, L"a"); }),
                Pair(0x8000FFFF, HasSubstr(R"("line":134)")));
    EXPECT_THAT(refusalOf([&] { cache_.notifyItems(NotificationKind{4}, {L"a"}); }),
                Pair(0x8000FFFF, HasSubstr(R"("line":152)")));
    cache_.notifyItem(NotificationKind{0}, L"a");
    cache_.notifyItems(NotificationKind{5}, {L"a"});
    EXPECT_EQ(currentIds(), (Names{L"a", L"b"}));
}

TEST_F(Cache, AFailedFirstUpdateIsTriedAgain) {
    for (std::function<void()>* step : {&factory_.beforeEnumerating, &factory_.beforeCreating}) {
        *step = hiccup;
        EXPECT_THROW(cache_.update(), std::runtime_error);
        *step = [] {};
    }
    EXPECT_EQ(currentIds(), (Names{L"a", L"b"}));
}

TEST_F(Cache, TheReportsOfAFailedUpdateAreAppliedBeforeLaterOnes) {
    cache_.update();
    factory_.stored = {L"a", L"c", L"d"};
    cache_.itemsAdded({L"c", L"d"});
    cache_.itemRemoved(L"b");
    factory_.beforeCreating = hiccup;
    EXPECT_THROW(cache_.update(), std::runtime_error);

    factory_.beforeCreating = [] {};
    cache_.itemRemoved(L"d");
    EXPECT_EQ(currentIds(), (Names{L"a", L"c"}));
}

TEST_F(Cache, NoLackOfMemoryLosesAReport) {
    for (std::size_t nth = 1;; ++nth) {
        FakeFactory factory;
        ItemCache cache(factory);
        cache.update();
        const Names added{L"c, which needs a block", L"d, which needs a block"};
        factory.stored = {L"a", added[0], added[1]};
        {
            const standin::AllocationFault fault(nth);
            cache.itemRemoved(L"b");
            cache.itemsAdded(added);
            try {
                cache.update();
            } catch (const std::bad_alloc&) {
            }
            if (!fault.fired()) break;
        }
        cache.update();
        Names ids;
        cache.getItemIds(ids);
        EXPECT_EQ(ids, factory.stored) << "allocation " << nth;
        EXPECT_EQ(factory.script.itemsAlive, 3) << "allocation " << nth;
    }
}

/// Fails to build what is in `failing`, with a failure of its own, and notes what the cache says it replaced.
struct FailingFactory : FakeFactory {
    BuiltItems createItems(const Names& ids) override {
        Names buildable;
        BuiltItems failed;
        for (const ItemId& id : ids) {
            if (std::ranges::count(failing, id) == 0) {
                buildable.push_back(id);
            } else {
                failed.failed.emplace_back(id, std::make_exception_ptr(FailException()));
            }
        }
        BuiltItems built = FakeFactory::createItems(buildable);
        built.failed = std::move(failed.failed);
        return built;
    }
    void replaced(const ItemId& id) noexcept override { replacedIds.push_back(id); }

    Names failing;
    Names replacedIds;
};

TEST_F(Cache, OneAnsweredWithTheFailureOfItsBuildHearsOfItOnceBuiltAlsoAfterAnEnumeration) {
    FailingFactory factory;
    ItemCache cache(factory);
    cache.update();
    factory.stored.push_back(L"c");
    factory.failing = {L"c"};
    cache.itemAdded(L"c");
    cache.update();
    EXPECT_EQ(refusalOf([&] { cache.getItem(L"c"); }).first, 0x80004005U);

    // A report that finds no room leaves only an enumeration to tell what is stored, and that builds it.
    factory.failing.clear();
    {
        const standin::AllocationFault fault(1);
        cache.itemChanged(L"a");
        ASSERT_TRUE(fault.fired());
    }
    cache.update();
    EXPECT_TRUE(cache.contains(L"c"));
    EXPECT_EQ(factory.replacedIds, Names{L"c"});
}

TEST_F(Cache, AReportDoesNotWaitForAnUpdateInProgressAndIsNotLostToIt) {
    Gate building;
    factory_.beforeCreating = [&] { building.pass(); };
    std::jthread updater([&] { cache_.update(); });
    building.awaitArrival();
    cache_.itemRemoved(L"b");
    building.open();
    updater.join();

    EXPECT_EQ(currentIds(), (Names{L"a"}));
}

TEST_F(Cache, EveryThreadSeesItsOwnReportsAfterItsOwnUpdate) {
    factory_.stored = {L"a", L"b", L"c", L"d"};
    cache_.update();
    std::vector<std::jthread> threads;
    for (const ItemId& id : factory_.stored) {
        threads.emplace_back([&] {
            for (int round = 0; round < 500; ++round) {
                cache_.itemRemoved(id);
                cache_.update();
                ASSERT_FALSE(cache_.contains(id));
                cache_.itemAdded(id);
                cache_.update();
                ASSERT_TRUE(cache_.contains(id));
            }
        });
    }
}

}  // namespace
}  // namespace expkit::test
