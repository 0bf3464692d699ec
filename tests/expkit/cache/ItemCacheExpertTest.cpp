#include <gmock/gmock.h>

#include "expkit/cache/ItemCache.h"
#include "expkit/cache/ItemCacheExpert.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/expkit/cache/Fakes.h"

namespace expkit::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

class CacheExpert : public testing::Test {
protected:
    FakeFactory factory_;
    Script& script_ = factory_.script;
    ItemCache cache_{factory_};
    FakeHandler handler_;
    FakeQueue queue_;
    ItemCacheExpert expert_{cache_, handler_, queue_};
};

TEST_F(CacheExpert, AppendsEveryItemsBagInOrderAndRefreshesOnlyTheChangedOnes) {
    std::vector<BagPtr> bags{expert_.getItemProperties(L"b")};
    cache_.itemChanged(L"b");
    expert_.getAllItemProperties(bags);

    Names names;
    for (const BagPtr& bag : bags) names.push_back(PropertyBagHandle(bag).get(kName));
    EXPECT_EQ(names, (Names{L"b", L"a", L"b"}));
    EXPECT_EQ(script_.journal.take(), (Lines{L"b refresh"}));
}

TEST_F(CacheExpert, ARequestForTagsRefreshesTheItemAndRereadsOnlyTheDynamicOnes) {
    EXPECT_TRUE(expert_.getItemPropertiesForTags(L"a", {0x1000, 0x9000}, /*asynchronous*/ true));
    EXPECT_TRUE(expert_.getItemPropertiesForTags(L"a", {0x2000, 0x1000, 0x2000}, false));
    EXPECT_EQ(script_.journal.take(), (Lines{L"a refresh", L"a refresh", L"a update 2000 2000"}));
    EXPECT_THAT(handler_.received, IsEmpty());
    EXPECT_THAT(queue_.tasks, IsEmpty());
}

TEST_F(CacheExpert, AnElementIsRereadLikeItsBaseTagAndAValueThatMovedIsReported) {
    script_.valueMoves = true;
    expert_.getItemPropertiesForTags(L"a", {0x2001, 0x1001}, false);
    EXPECT_EQ(script_.journal.take(), (Lines{L"a refresh", L"a update 2001"}));
    EXPECT_EQ(handler_.received, (Notifications{{3, {L"a"}}}));
}

TEST_F(CacheExpert, AnAsynchronousReadKeepsItsItemAliveAndIsAlwaysReported) {
    EXPECT_THAT(refusalOf([&] {
                    expert_.getItemPropertiesForTags(L"a", {0x1000, 0x2000}, true);
                }),
                Pair(0x80040377, HasSubstr(R"("ItemCacheExpert","line":126)")));
    EXPECT_EQ(script_.journal.take(), (Lines{L"a refresh"}));
    cache_.itemRemoved(L"a");
    cache_.update();
    EXPECT_EQ(script_.itemsAlive, 2);

    queue_.runAll();
    EXPECT_EQ(script_.journal.take(), (Lines{L"a update 1000 2000"}));
    EXPECT_EQ(handler_.received, (Notifications{{3, {L"a"}}}));
    EXPECT_EQ(script_.itemsAlive, 1);
}

TEST_F(CacheExpert, AReadThatCouldNotBeQueuedIsNotCalledPending) {
    const TagVector tags{0x2000};
    cache_.update();
    for (std::size_t nth = 1; queue_.tasks.empty(); ++nth) {
        const standin::AllocationFault fault(nth);
        try {
            expert_.getItemPropertiesForTags(L"a", tags, true);
            ADD_FAILURE() << "allocation " << nth << ": an asynchronous read was neither pending nor refused";
        } catch (const RefreshPendingException&) {
            ASSERT_EQ(queue_.tasks.size(), 1U);
            EXPECT_FALSE(queue_.tasks[0].empty());
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(queue_.tasks.empty()) << "allocation " << nth << ": a refused read left its task";
        }
    }
    queue_.accepts = false;
    EXPECT_THROW(expert_.getItemPropertiesForTags(L"a", tags, true), std::bad_alloc);
}

TEST_F(CacheExpert, ARenameMarksTheOtherItemStaleAndSucceedsIfThatIsNotCached) {
    for (const ItemId other : {L"", L"not cached", L"b"}) {
        script_.otherItem = other;
        ItemId reported;
        expert_.renameItem(L"a", L"new", 0, reported);
        EXPECT_EQ(reported, other);
        script_.journal.take();

        expert_.getItemProperties(L"b");
        EXPECT_EQ(script_.journal.take(), other == L"b" ? Lines{L"b refresh"} : Lines{});
    }
}

TEST_F(CacheExpert, OnlyADeletionThatWasDoneInModeZeroToTwoDropsTheItem) {
    const auto survives = [&](std::int32_t mode) {
        cache_.itemAdded(L"a");
        bool flag = false;
        std::wstring text;
        refusalOf([&] { expert_.deleteItem(L"a", mode, flag, text); });
        cache_.update();
        return cache_.contains(L"a");
    };
    for (const std::int32_t mode : {-1, 0, 1, 2, 3}) {
        EXPECT_EQ(survives(mode), mode == -1 || mode == 3) << mode;
    }

    script_.outcome = [] { throw ItemPresentNoDeleteException(); };
    EXPECT_TRUE(survives(0));
}

}  // namespace
}  // namespace expkit::test
