// What the expert serves and hears while the storage refuses to tell it of one class of hardware.
#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>

#include "tests/system/SystemTest.h"

#ifndef _WIN32
#include "standin/win32/Clock.h"
#endif

namespace host {
namespace {

using standin::CallHook;
namespace rig = standin::rig;

constexpr std::size_t kSubscriptionsAtStart = 7;

/// A new object of each class of hardware that has a subscription of its own.
constexpr std::pair<const char*, const char*> kNewOfEachClass[] = {
    {"device", R"({"product": "Wren-21", "present": false})"},
    {"chassis", R"({"product": "Rookery-4", "present": false})"},
    {"module", R"({"product": "Pipit-11", "parent": "Chassis1", "slot": 2})"},
    {"accessory", R"({"product": "Clamp-37 wide", "parent": "Dev1", "slot": 1})"},
    {"merxModule", R"({"product": "Gantry-M3", "parent": "Merx1", "slot": 5})"},
    {"relvaneCard", R"({"product": "Weir-C16", "parent": "Switch1Dev1", "slot": 1})"},
};

class Subscriptions : public SystemTest {
protected:
    /// Adds a new object of each class but `except`, named after it, and expects the framework to hear of
    /// every one.
    void expectNewOfEachClassHeard(const std::string& prefix, std::string_view except = {}) {
        for (const auto& [storageClass, fields] : kNewOfEachClass) {
            if (storageClass != except) rig::add(prefix + storageClass, fields);
        }
        for (const auto& [storageClass, fields] : kNewOfEachClass) {
            if (storageClass == except) continue;
            const std::string name = prefix + storageClass;
            EXPECT_TRUE(hears(Change::kAdded, id(name))) << name;
        }
    }
};

// The first subscription and the last of the hardware. The module stops while another attempt is due.
TEST_F(Subscriptions, AClassRefusedForGoodHidesNoItemNorAnyOtherClassAndIsAskedForAtMostOnceASecond) {
    for (const char* refused : {"device", "relvaneCard"}) {
        SCOPED_TRACE(refused);
        Calls attempts("Subscribe");
        rig::loadLab();
        rig::refuseSubscription(refused);
        const ULONGLONG from = GetTickCount64();
        start();
        EXPECT_EQ(expert().itemIds().orThrow(), servedIds());
        expectNewOfEachClassHeard("New", refused);
        for (int request = 0; request < 20; ++request) expert().properties(id("Dev1"));

        ASSERT_TRUE(attempts.awaitCount(kSubscriptionsAtStart + 2));
        const ULONGLONG seconds = (GetTickCount64() - from) / 1000;
        EXPECT_LE(attempts.count(), kSubscriptionsAtStart + seconds);
        stop();
        sink().take();
    }
}

// What came while the class was refused is heard of once the subscription is made, and all comes after it.
TEST_F(Subscriptions, AClassRefusedForThreeSecondsIsHeardOfOnceTheRefusalEnds) {
    startLab(R"({"refusedSubscription": {"class": "module", "seconds": 3}})");
    EXPECT_EQ(expert().itemIds().orThrow(), servedIds());
    rig::add("Meanwhile", R"({"product": "Pipit-11", "parent": "Chassis1", "slot": 4})");
#ifndef _WIN32
    standin::win32::moveClockOn(3000);
#endif
    ASSERT_TRUE(hears(Change::kAdded, id("Meanwhile")));
    expectNewOfEachClassHeard("New");
}

}  // namespace
}  // namespace host
