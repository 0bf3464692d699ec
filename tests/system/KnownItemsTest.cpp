// What the framework hears of the items that it has been given, when the storage moves at a bad moment, and
// what an object that cannot be read costs it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
namespace rig = standin::rig;

constexpr std::uint32_t kName = 0x101F000, kItemId = 0x101D000;

class KnownItems : public SystemTest {
protected:
    static bool tells(const Notification& told, Change change, const ItemId& item) {
        return told.change == change && std::ranges::count(told.items, item) != 0;
    }
};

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
