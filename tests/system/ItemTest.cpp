// Which storage objects become items, and when an item reads itself again.
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "tests/Rendezvous.h"
#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::CallFault;
using testing::Contains, testing::IsEmpty, testing::Not, testing::SizeIs;
namespace rig = standin::rig;

// Checks which storage objects the expert lists as items and when an item goes back to the storage
// for its values. A CallFault makes chosen storage calls fail while it is in scope, so a request
// made after that shows how the expert recovers. A reread is detected by changing a serial number
// without an event and looking whether the published one moves.
constexpr std::uint32_t kName = 0x101F000;
constexpr std::uint32_t kSerialNumber = 0x1007000;
constexpr std::uint32_t kProductName = 0x1006000;
constexpr ULONG kGerman = 0x0407;

class Item : public SystemTest {
protected:
    std::vector<ItemId> itemIds() { return expert().itemIds().orThrow(); }

    std::wstring published(const std::string& name, std::uint32_t tag) {
        return expert().properties(id(name)).orThrow().get<std::wstring>(tag);
    }

    /// Whether `action` makes the item read itself again. The storage sends no event for what a device
    /// holds, so nothing else would.
    bool isReadAgainAfter(const std::string& name, auto action) {
        // This read also brings a stale item up to date, so that only the action can cause the
        // reread looked for below.
        const std::wstring before = published(name, kSerialNumber);
        // The number goes up with each call, to 1, 2, 3 within a test. Writing the same one twice
        // would hide the second reread.
        rig::edit(name, R"({"device": {"attributes": {"serialNumber": )" + std::to_string(++serial_) + "}}}");
        action();
        return published(name, kSerialNumber) != before;
    }

private:
    int serial_ = 0;
};

TEST_F(Item, WhatIsNoHardwareOrIsSimulatedByAnotherLayerIsNoItem) {
    startLab();
    for (const char* name : {"IviDev", "Cable1", "Warmup", "OvenTemp"}) {
        EXPECT_THAT(itemIds(), Not(Contains(id(name)))) << name;
        EXPECT_THAT(expert().properties(id(name)), Answers(QVSYS_E_ITEM_NOT_EXIST)) << name;
    }
    stop();
    startRig("{}");
    EXPECT_THAT(expert().itemIds(), Answers(S_FALSE));
}

TEST_F(Item, AnObjectThatCannotBeBuiltCostsTheOthersNothing) {
    // No item can be built for a product of this category.
    startLab(R"({"products": {"Finch-8": {"capabilities": {"category": 14794}}}})");
    EXPECT_THAT(itemIds(), Not(Contains(id("Onboard"))));
    EXPECT_THAT(itemIds(), SizeIs(rig::servedObjects().size() - 1));

    for (const char* call : {"getClassIDForObject", "getHostURL"}) {
        stop();
        startLab();
        // Only the third such call fails, so exactly one object is lost and those after it must
        // still be built.
        const CallFault fault({.call = call, .nth = 3});
        EXPECT_THAT(itemIds(), SizeIs(rig::servedObjects().size() - 1)) << call;
    }
}

TEST_F(Item, AnObjectBuiltWithAWarningIsAnItem) {
    startLab();
    // The same call at the same place as in the test above, but a positive status is a warning and
    // loses no item.
    const CallFault fault({.call = "getClassIDForObject", .status = 50002, .nth = 3});
    EXPECT_THAT(itemIds(), SizeIs(rig::servedObjects().size()));
    EXPECT_TRUE(fault.fired());
}

TEST_F(Item, AListingThatFailsPartWayIsAFailureAndIsTriedAgain) {
    startLab();
    // Only the second call fails. The part listed by then must be neither returned nor kept, so
    // the next listing, with the fault still in scope, is complete.
    const CallFault fault({.call = "appendObjectsForStorageClass", .nth = 2});
    EXPECT_THAT(expert().itemIds(), Answers(E_FAIL));
    EXPECT_THAT(itemIds(), SizeIs(rig::servedObjects().size()));
}

TEST_F(Item, ARefreshThatFailsLeavesTheItemStale) {
    startLab();
    ASSERT_THAT(itemIds(), Not(IsEmpty()));
    {
        const CallFault fault({.call = "openReader", .always = true});
        EXPECT_THAT(expert().properties(id("Dev1")), Answers(E_FAIL));
    }
    // The failed refresh must not count as done: with the fault gone, this request has to succeed
    // without any event from the storage.
    EXPECT_EQ(published("Dev1", kName), L"Dev1");
}

TEST_F(Item, NoThreadSeesAnItemBeforeItsFirstRefresh) {
    constexpr int kThreads = 4;
    startLab();
    const std::vector<ItemId> items = itemIds();

    for (const ItemId& item : items) {
        // An item has only one first refresh, so the four threads meet anew for each item.
        tests::Rendezvous together(kThreads);
        std::vector<std::future<std::wstring>> names(kThreads);
        for (auto& name : names) {
            // With std::launch::async each request has its own thread. Deferred, they would run
            // one by one in get, and the first would wait at the rendezvous for the others.
            name = std::async(std::launch::async, [&] {
                together.arriveAndWait();
                return expert().properties(item).orThrow().get<std::wstring>(kName);
            });
        }
        for (auto& name : names) EXPECT_NE(name.get(), L"");
    }
}

TEST_F(Item, EveryApplicationMakesItStaleAndNoValidationDoes) {
    startLab();
    const ItemId device = id("UsbDev");
    const Bag refused{{kName, L"Dev1"}};

    EXPECT_FALSE(isReadAgainAfter("UsbDev", [&] { expert().validate(device, {{kName, L"Other"}}); }));
    // An empty request is enough to make the item stale, and so is the refused one below, whose
    // name Dev1 is taken.
    EXPECT_TRUE(isReadAgainAfter("UsbDev", [&] { expert().apply(device, Bag::request()); }));
    EXPECT_TRUE(isReadAgainAfter(
        "UsbDev", [&] { EXPECT_THAT(expert().apply(device, refused), Answers(QVSYS_E_NAME_IN_USE)); }));
}

TEST_F(Item, ANewLanguageConcernsOnlyItemsWithATextToTranslate) {
    startLab(R"({"products": {"Wren-21": {"capabilities": {"productText": 0}}}})");
    const auto speakGerman = [&] { EXPECT_THAT(expert().setLanguage(kGerman), Answers(S_OK)); };
    // Read before the switch, so that the item holds the English text that the German one must
    // replace.
    EXPECT_EQ(published("Adapter1", 0x1006000), L"QZ Terminal Block");

    EXPECT_TRUE(isReadAgainAfter("FaultyDev", speakGerman));
    EXPECT_FALSE(isReadAgainAfter("UsbDev", speakGerman));

    EXPECT_THAT(published("FaultyDev", 0x200C000), testing::StartsWith(L"Quenta meldet"));
    EXPECT_EQ(published("Adapter1", 0x1006000), L"QZ Anschlussblock");
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("FaultyDev")));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Adapter1")));
}

// The product's own text cannot be read as the item is first read, so it shows the product's name meanwhile.
// The next request reads the item again, and the framework hears that it changed.
TEST_F(Item, AProductTextThatCouldNotBeReadIsReadAgainAndTheChangeHeard) {
    // With Adapter1 alone in the lab, no other item can use up the getString call that fails.
    startRig(labWith({"Adapter1"}));
    {
        const CallFault once({.call = "getString"});
        EXPECT_EQ(published("Adapter1", kProductName), L"QZ Patch-68");
        ASSERT_TRUE(once.fired());
    }
    EXPECT_EQ(published("Adapter1", kProductName), L"QZ Terminal Block");
    EXPECT_TRUE(hears(Change::kChanged, id("Adapter1")));
}

}  // namespace
}  // namespace host
