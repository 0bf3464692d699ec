// What the framework hears of the items that it has been given, when the storage moves at a bad moment, and
// what an object that cannot be read costs it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/qzzelku/AllocationFaults.h"
#include "tests/system/SystemTest.h"
#include "tests/system/faults/Gate.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
namespace rig = standin::rig;

constexpr std::uint32_t kName = 0x101F000, kItemId = 0x101D000, kProductClass = 0x2001000,
                        kIsSimulated = 0x1009000, kPresence = 0x1024000, kProductName = 0x1006000;

class KnownItems : public SystemTest {
protected:
    static bool tells(const Notification& told, Change change, const ItemId& item) {
        return told.change == change && std::ranges::count(told.items, item) != 0;
    }

    /// Where the first notification of `change` of `item` comes among those heard, or the end.
    static std::ptrdiff_t placeOf(const Notifications& heard, Change change, const ItemId& item) {
        return std::ranges::find_if(heard,
                                    [&](const Notification& one) { return tells(one, change, item); }) -
               heard.begin();
    }

    /// Another tool renames UsbDev and removes Dev2, and the framework hears of both.
    void hearsWhatBecomesOfUsbDevAndDev2() {
        const ItemId renamed = id("UsbDev"), removed = id("Dev2");
        rig::rename("UsbDev", "Moved");
        EXPECT_TRUE(hears(Change::kChanged, renamed));
        rig::remove("Dev2");
        EXPECT_TRUE(hears(Change::kRemoved, removed));
    }
};

// A framework that keeps identifiers, as in the README, never lists: what it names is its own, as what a
// listing returns is.
TEST_F(KnownItems, AFrameworkHearsOfWhatBecomesOfTheItemsThatItHoldsHoweverItCameToHoldThem) {
    const struct {
        const char* how;
        std::function<void(const Expert&, const ItemId&)> name;
    } ways[] = {
        {"GetItemProperties",
         [](const Expert& expert, const ItemId& item) { expert.properties(item).orThrow(); }},
        {"GetItemPropertiesForTags",
         [](const Expert& expert, const ItemId& item) { expert.propertiesForTags(item, {kName}).orThrow(); }},
        {"EnumItemDynamicTags", [](const Expert& expert, const ItemId& item) { expert.dynamicTags(item); }},
        {"ValidateItemProperties",
         [](const Expert& expert, const ItemId& item) {
             EXPECT_TRUE(expert.validate(item, Bag::request()).succeeded());
         }},
        {"GetAllItemProperties",
         [](const Expert& expert, const ItemId&) { expert.allProperties().orThrow(); }},
        {"EnumItemNames", [](const Expert& expert, const ItemId&) { expert.itemIds().orThrow(); }},
    };
    for (const auto& [how, name] : ways) {
        SCOPED_TRACE(how);
        sink().take();
        startLab();
        name(expert(), id("UsbDev"));
        name(expert(), id("Dev2"));
        hearsWhatBecomesOfUsbDevAndDev2();
        stop();
    }
}

// The bag of the built item, or the one that only names the item that could not be built yet.
TEST_F(KnownItems, ACreatedItemThatGoesBeforeAnyLookIsHeardOfAsRemoved) {
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built ? "built" : "not built");
        sink().take();
        startLab();
        ItemId made;
        {
            HeldWorkers looks;
            std::optional<CallFault> unbuildable;
            const CallHook stored("synchronize", [&] {
                if (!built)
                    unbuildable.emplace(CallFault::Plan{.call = "getClassIDForObject", .always = true});
            });
            const Bag request{{kProductClass, std::bit_cast<GUID>(rig::classOf("Wren-21"))},
                              {kIsSimulated, true},
                              {kName, L"Made"}};
            const Bag bag = expert().create(request).orThrow();
            EXPECT_EQ(bag.has(kProductName), built);
            made = bag.get<std::wstring>(kItemId);
            unbuildable.reset();
            rig::remove("Made");
            rig::waitForEvents();
        }
        EXPECT_TRUE(hears(Change::kRemoved, made));
        EXPECT_EQ(count(settle(), Change::kAdded, made), 0);
        stop();
    }
}

// The event of a new object cannot be read, and a comparison with the storage makes up for it: a framework
// that never lists, and holds only what it has read, hears of the object as added, once.
TEST_F(KnownItems, AnObjectWhoseEventWasLostIsHeardOfAsAddedByAFrameworkThatNeverLists) {
    startLab();
    expert().properties(id("Dev1")).orThrow();
    {
        const CallFault unread({.call = "GetID"});
        rig::add("Newcomer", R"({"product": "Finch-8"})");
        rig::waitForEvents();
        ASSERT_TRUE(unread.fired());
    }
    EXPECT_EQ(count(settle(), Change::kAdded, id("Newcomer")), 1);
}

// The object is stored and the item cannot be built yet; memory then runs out, so that not even the bag that
// only names the item can be made. The creation fails, and the framework, which holds nothing of the item,
// hears of it as added, once. The storage's events wait until memory is back, for one that came meanwhile
// could not be noted, and would leave the item to the next request.
TEST_F(KnownItems, AnItemWhoseCreationFailedOnceStoredIsHeardOfAsAdded) {
    rig::loadLab();
    EventGate events;
    start();
    Reply created;
    {
        HeldWorkers looks;
        std::optional<CallFault> unbuildable;
        std::optional<standin::AllocationFault> noMemory;
        const CallHook stored("synchronize", [&] {
            unbuildable.emplace(CallFault::Plan{.call = "getClassIDForObject", .always = true});
        });
        const CallHook building = onTester("getClassIDForObject", 1, [&] { noMemory.emplace(1, true); });
        const Bag request{{kProductClass, std::bit_cast<GUID>(rig::classOf("Wren-21"))},
                          {kIsSimulated, true},
                          {kName, L"Made"}};
        created = expert().create(request);
        ASSERT_TRUE(noMemory && noMemory->fired());
        noMemory.reset();
        unbuildable.reset();
    }
    ASSERT_FALSE(created.succeeded());
    events.open();
    EXPECT_EQ(count(settle(), Change::kAdded, id("Made")), 1);
}

// The object is stored, and the workers take its addition while the creation counts the item as held, so that
// they tell the framework nothing of it; only then does memory run out, at each point in turn, so that the
// creation can make no bag at all: as it builds the item, or once the item is built and handed over, as its
// bag is made. The creation fails, and the framework, which holds nothing of the item, hears of it as added,
// once, and of nothing else of it before. A signpost added as the creation begins to build the item, with the
// first reader that it opens once it has found the stored object, comes after the object's addition, so once
// the signpost's addition is being told, the object's has been taken; the worker that tells it waits until
// the creation is done, so that nothing else allocates meanwhile.
TEST_F(KnownItems, AnItemWhoseCreationFailedAfterItsAdditionWasTakenIsHeardOfAsAdded) {
    for (std::size_t nth = 1;; ++nth) {
        SCOPED_TRACE("memory runs out from allocation " + std::to_string(nth) + " of the build");
        sink().take();
        startLab();
        expert().itemIds().orThrow();
        std::promise<void> arrived, release;
        std::atomic<bool> holding = false;
        // The first addition told is the signpost's.
        sink().setAction([&, released = release.get_future().share()](const Notification& told) {
            if (told.change != Change::kAdded || holding.exchange(true)) return;
            arrived.set_value();
            (void)released.wait_for(kPatience);
        });
        Reply created;
        {
            std::optional<standin::AllocationFault> noMemory;
            std::atomic<bool> stored = false, found = false, marked = false;
            const CallHook storing("synchronize", [&] { stored = true; });
            const CallHook finding("getObjectGUIDFromName", [&] { found = stored.load(); });
            const CallHook building("openReader", [&, tester = GetCurrentThreadId()] {
                if (GetCurrentThreadId() != tester || !found || marked.exchange(true)) return;
                rig::add("Signpost", R"({"product": "Wren-21", "present": false})");
                EXPECT_EQ(arrived.get_future().wait_for(kPatience), std::future_status::ready);
                noMemory.emplace(nth, true);
            });
            const Bag request{{kProductClass, std::bit_cast<GUID>(rig::classOf("Wren-21"))},
                              {kIsSimulated, true},
                              {kName, L"Made"}};
            created = expert().create(request);
            ASSERT_TRUE(marked);
        }
        release.set_value();
        sink().setAction({});
        if (created.succeeded()) break;
        const Notifications heard = settle();
        const ItemId made = id("Made");
        EXPECT_EQ(count(heard, Change::kAdded, made), 1);
        EXPECT_GT(placeOf(heard, Change::kChanged, made), placeOf(heard, Change::kAdded, made))
            << testing::PrintToString(heard);
        stop();
    }
}

// A framework that reads an item while the expert cannot start is told that it does not exist, and hears of
// it as added once the expert has started.
TEST_F(KnownItems, AnItemReadBeforeTheExpertCouldStartIsHeardOfAsAddedOnceItHas) {
    rig::loadLab();
    const CallFault cables({.call = "Subscribe", .nth = 7});
    start();
    EXPECT_THAT(expert().properties(id("Dev1")), Answers(QVSYS_E_ITEM_NOT_EXIST));
    EXPECT_TRUE(sink().waitFor(Change::kAdded, id("Dev1")));
}

TEST_F(KnownItems, ASecondInitializeKeepsWhatTheFrameworkHolds) {
    startLab();
    expert().itemIds().orThrow();
    ASSERT_THAT(expert().initialize(), Answers(S_OK));
    hearsWhatBecomesOfUsbDevAndDev2();
}

// Uninitialize drops the sink, and with it what the framework held: connected again, it has been given
// nothing, and hears of nothing that it had.
TEST_F(KnownItems, AFrameworkThatLetGoOfTheSinkHoldsNothing) {
    startLab();
    const ItemId renamed = id("UsbDev"), removed = id("Dev2");
    expert().itemIds().orThrow();
    ASSERT_THAT(expert().uninitialize(), Answers(S_OK));
    ASSERT_THAT(expert().setSink(&sink()), Answers(S_OK));
    ASSERT_THAT(expert().initialize(), Answers(S_OK));
    rig::rename("UsbDev", "Moved");
    rig::remove("Dev2");
    const Notifications heard = settle();
    EXPECT_EQ(count(heard, Change::kChanged, renamed), 0);
    EXPECT_EQ(count(heard, Change::kRemoved, removed), 0);
}

// An announced item whose first build fails: the framework is told of the failure rather than that the item
// does not exist, so it keeps the item, and hears that it changed once it is built.
TEST_F(KnownItems, AnAnnouncedItemWhoseFirstBuildFailsIsHeardOfOnceBuilt) {
    startLab();
    expert().itemIds().orThrow();
    rig::add("Late", R"({"product": "Wren-21", "present": false})");
    ASSERT_TRUE(hears(Change::kAdded, id("Late")));
    Reply read;
    {
        const CallFault unbuildable({.call = "getClassIDForObject"});
        read = expert().properties(id("Late"));
        ASSERT_TRUE(unbuildable.fired());
    }
    ASSERT_FALSE(read.succeeded());
    EXPECT_NE(read.code, QVSYS_E_ITEM_NOT_EXIST);
    sink().take();
    // It is tried again a second after its last try.
    letASecondPass();
    expert().properties(id("Dev1")).orThrow();
    EXPECT_TRUE(hears(Change::kChanged, id("Late")));
    EXPECT_TRUE(expert().properties(id("Late")).succeeded());
}

// The framework hears "added" of an item, and before the module has counted that as heard, the item is built
// anew and shows otherwise: the framework that reads it inside its notification hears that it changed.
TEST_F(KnownItems, AnItemBuiltAnewWhileItsAdditionIsBeingHeardIsHeardOfAsChanged) {
    startLab();
    expert().itemIds().orThrow();
    std::promise<void> arrived;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The only addition before the test settles is Late's.
    sink().setAction([&, released](const Notification& told) {
        if (told.change != Change::kAdded) return;
        arrived.set_value();
        (void)released.wait_for(kPatience);
    });
    rig::add("Late", R"({"product": "Wren-21", "present": false})");
    ASSERT_EQ(arrived.get_future().wait_for(kPatience), std::future_status::ready);
    const ItemId late = id("Late");
    {
        const CallFault unbuildable({.call = "getClassIDForObject"});
        EXPECT_FALSE(expert().properties(late).succeeded());
        ASSERT_TRUE(unbuildable.fired());
    }
    letASecondPass();
    expert().properties(id("Dev1")).orThrow();
    sink().setAction({});
    release.set_value();
    EXPECT_TRUE(hears(Change::kChanged, late));
}

// The framework deletes an item and reads it again before the workers have announced the deletion. Told that
// it does not exist, the framework has dropped it: it hears no removal, and hears of the object as added if
// another tool brings it back meanwhile.
TEST_F(KnownItems, AnItemAnsweredAsNotExistingIsNoLongerHeld) {
    ItemId deleted;
    const struct {
        const char* how;
        std::function<Reply(const Expert&)> read;
    } reads[] = {
        {"GetItemProperties", [&](const Expert& expert) { return expert.properties(deleted); }},
        {"GetItemPropertiesForTags",
         [&](const Expert& expert) { return expert.propertiesForTags(deleted, {kName}); }},
    };
    for (const auto& [how, read] : reads) {
        for (const bool comesBack : {false, true}) {
            SCOPED_TRACE(std::string(how) + (comesBack ? ", and it comes back" : ""));
            sink().take();
            startLab();
            deleted = id("OldDev");
            expert().itemIds().orThrow();
            {
                HeldWorkers looks;
                ASSERT_THAT(expert().remove(deleted), Answers(S_OK));
                ASSERT_THAT(read(expert()), Answers(QVSYS_E_ITEM_NOT_EXIST));
                if (comesBack) rig::add("OldDev", R"({"product": "Lark-620", "present": false})");
                rig::waitForEvents();
            }
            const Notifications heard = settle();
            EXPECT_EQ(count(heard, Change::kRemoved, deleted), 0);
            EXPECT_EQ(count(heard, Change::kAdded, deleted), comesBack ? 1 : 0);
            stop();
        }
    }
}

// The item reads its own values anew, and they move; meanwhile another tool removes it, and the framework
// hears of that. Its change is not told after its removal.
TEST_F(KnownItems, AnItemsOwnChangeNeverComesAfterItsRemoval) {
    startLab();
    expert().itemIds().orThrow();
    const ItemId chassis = id("NetChassis");
    {
        const CallHook answering = onTester("getNetworkDeviceReservationStatus", 1, [&] {
            rig::remove("NetChassis");
            EXPECT_TRUE(hears(Change::kRemoved, chassis));
        });
        expert().propertiesForTags(chassis, {kPresence});
        ASSERT_EQ(answering.count(), 1U);
    }
    const Notifications heard = settle();
    const std::ptrdiff_t removal = placeOf(heard, Change::kRemoved, chassis);
    EXPECT_EQ(
        std::ranges::count_if(heard.begin() + removal, heard.end(),
                              [&](const Notification& one) { return tells(one, Change::kChanged, chassis); }),
        0);
}

// The framework reads an item that it holds, and while the read is under way another tool removes the item
// and the framework hears of it, or is hearing of it. Handed the item after that, the framework would hold a
// gone item and never hear of it again: it is told that the item does not exist. An item that only changed
// meanwhile, or that came back, it keeps. The read is held as the cache is
// brought up to date, before the item is looked up, or as the item itself is read.
TEST_F(KnownItems, AReadThatRacesTheRemovalOfItsItemLeavesTheFrameworkHoldingNothingThatWent) {
    const struct {
        const char* how;
        std::function<Reply(const Expert&, const ItemId&)> read;
        HRESULT answers = S_OK;
    } reads[] = {
        {"GetItemProperties",
         [](const Expert& expert, const ItemId& item) { return expert.properties(item); }},
        {"GetItemPropertiesForTags",
         [](const Expert& expert, const ItemId& item) {
             return expert.propertiesForTags(item, {kPresence});
         }},
        // What it promises is never told of an item that the framework does not hold.
        {"GetItemPropertiesForTags, asynchronously",
         [](const Expert& expert, const ItemId& item) {
             return expert.propertiesForTags(item, {kPresence}, true);
         },
         QVSYS_E_REFRESH_PENDING},
        {"EnumItemDynamicTags",
         [](const Expert& expert, const ItemId& item) { return expert.dynamicTags(item); }},
    };
    enum class tRemoval { kNone, kHeard, kBeingHeard };
    const struct {
        const char* what;
        tRemoval removal;
        bool back;
    } meanwhile[] = {
        {"removed, and its removal heard", tRemoval::kHeard, false},
        // The notification is held until the read has answered: the worker has yet to count it as heard.
        {"removed, and its removal being heard", tRemoval::kBeingHeard, false},
        {"changed", tRemoval::kNone, false},
        {"removed and back", tRemoval::kHeard, true},
    };
    // Held, changed so that the read reads it from the storage.
    const auto heldAndChanged = [&] {
        startLab();
        expert().itemIds().orThrow();
        rig::edit("NetChassis", R"({"attributes": {"secondAddress": "198.51.100.11"}})");
        EXPECT_TRUE(hears(Change::kChanged, id("NetChassis")));
    };
    for (const auto& [how, read, answers] : reads) {
        for (const bool upToDate : {false, true}) {
            for (const auto& [what, removal, back] : meanwhile) {
                SCOPED_TRACE(std::string(how) +
                             (upToDate ? " held as it reads the item" : " held in its update") +
                             ", the item " + what);
                sink().take();
                heldAndChanged();
                // Another request brings the cache up to date, so that the read opens readers only for the
                // item.
                if (upToDate) expert().properties(id("Dev1")).orThrow();
                const ItemId chassis = id("NetChassis");
                sink().take();

                std::atomic<bool> answered = false;
                std::promise<void> arrived, release;
                std::shared_future<void> released = release.get_future().share();
                sink().setAction(
                    [&, released, holding = removal == tRemoval::kBeingHeard](const Notification& told) {
                        if (!tells(told, Change::kRemoved, chassis) || answered || !holding) return;
                        arrived.set_value();
                        (void)released.wait_for(kPatience);
                    });
                Reply answer;
                {
                    const CallHook reading = onTester("openReader", 1, [&] {
                        if (removal == tRemoval::kNone) {
                            rig::edit("NetChassis", R"({"attributes": {"secondAddress": "198.51.100.12"}})");
                            EXPECT_TRUE(hears(Change::kChanged, chassis));
                            return;
                        }
                        rig::remove("NetChassis");
                        if (removal == tRemoval::kBeingHeard) {
                            EXPECT_EQ(arrived.get_future().wait_for(kPatience), std::future_status::ready);
                            return;
                        }
                        EXPECT_TRUE(hears(Change::kRemoved, chassis));
                        if (back) {
                            rig::add("NetChassis", R"({"product": "Rookery-8N"})");
                            EXPECT_TRUE(hears(Change::kAdded, chassis));
                        }
                        // An observation after the removal's has begun: the worker counts the removal as
                        // heard.
                        rig::add("After", R"({"product": "Wren-21", "present": false})");
                        EXPECT_TRUE(hears(Change::kAdded, id("After")));
                    });
                    answer = read(expert(), chassis);
                    ASSERT_GE(reading.count(), 1U);
                }
                answered = true;
                release.set_value();
                if (removal == tRemoval::kNone || back) {
                    EXPECT_THAT(answer, Answers(answers));
                    sink().take();
                    rig::remove("NetChassis");
                    EXPECT_TRUE(hears(Change::kRemoved, chassis)) << "the framework no longer holds the item";
                } else {
                    EXPECT_THAT(answer, Answers(QVSYS_E_ITEM_NOT_EXIST))
                        << "the framework would be left holding a gone item";
                    EXPECT_EQ(count(settle(), Change::kChanged, chassis), 0)
                        << "the framework heard of an item that it does not hold";
                }
                sink().setAction({});
                stop();
            }
        }
    }
}

TEST_F(KnownItems, AnItemWhoseBagTheCollectionRefusedIsAnnouncedAsAdded) {
    startLab();
    std::vector<Bag> bags;
    {
        const CallFault refusal({.call = "Add", .nth = 2});
        bags = expert().allProperties().orThrow();
        ASSERT_TRUE(refusal.fired());
    }
    std::vector<ItemId> refused = servedIds();
    std::erase_if(refused, [&](const ItemId& item) {
        return std::ranges::any_of(bags,
                                   [&](const Bag& bag) { return bag.value(kItemId) == PropertyValue(item); });
    });
    ASSERT_EQ(refused.size(), 1U);
    const Notifications heard = settle();
    EXPECT_EQ(count(heard, Change::kAdded, refused.front()), 1);
    EXPECT_EQ(count(heard, Change::kChanged, refused.front()), 0);
}

TEST_F(KnownItems, AnItemChangedWhileTheFirstListingRunsIsShownChangedOrHeardOfAsChanged) {
    const std::string lab = labWith({"Dev2", "UsbDev", "Onboard"});
    // The readers that the first listing opens, the last of which reads the last item.
    std::size_t readers = 0;
    {
        startRig(lab);
        const auto opened = std::make_shared<std::atomic<std::size_t>>(0);
        const CallHook counting = onTester("openReader", 0, {}, opened);
        expert().allProperties().orThrow();
        readers = *opened;
        stop();
    }
    startRig(lab);
    const std::map<ItemId, std::string> names = servedNames();
    const auto& [first, firstName] = *names.begin();
    std::vector<Bag> bags;
    bool changedMeanwhile = false;
    {
        // The first item has been read; the storage renames it as the listing reads the last, and the worker
        // has judged that change before the listing returns.
        const CallHook reading = onTester("openReader", readers, [&] {
            rig::Batch batch;
            batch.rename(firstName, "Moved");
            batch.add("Early", R"({"product": "Wren-21", "present": false})").commit();
            EXPECT_TRUE(hears(Change::kAdded, id("Early")));
            changedMeanwhile = true;
        });
        bags = expert().allProperties().orThrow();
    }
    ASSERT_TRUE(changedMeanwhile);
    const auto shown = std::ranges::find_if(
        bags, [&](const Bag& bag) { return bag.value(kItemId) == PropertyValue(first); });
    ASSERT_NE(shown, bags.end());
    ASSERT_EQ(shown->value(kName), PropertyValue(std::wstring(firstName.begin(), firstName.end())));
    const Notifications told = settle();
    EXPECT_TRUE(std::ranges::any_of(told, [&](const Notification& one) {
        return tells(one, Change::kChanged, first);
    })) << "the framework keeps the old name, and hears of no change";
}

}  // namespace
}  // namespace host
