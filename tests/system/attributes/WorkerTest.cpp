// The parts under calls from several threads at once. These tests are for the thread sanitizer above all.
#include <future>

#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using Workers = AttributesTest;

// An even number, so the two states of the device in the refresh test get 20 rounds each.
constexpr std::size_t kRounds = 40;

TEST_F(Workers, UpdateWhileTheItemRefreshesAndFillsBags) {
    startLab(R"({"products": {"Lark-620": {"device": {"firmware": {}}}}})");
    const ItemId device = id("Dev1");
    // The tags are taken once, while the firmware is present, and the same set is requested in
    // every round.
    const Tags tags = expert().dynamicTags(device).orThrow();
    const auto reported = [&](const Notifications& notifications) {
        return std::ranges::count(notifications, Notification{Change::kChanged, {device}}) != 0;
    };
    for (std::size_t round = 0; round < kRounds; ++round) {
        // Only a value that moves is stored.
        const bool odd = round % 2 != 0;
        editDevice("Dev1", odd ? R"({"firmware": {}, "leds": [{"type": 0}], "sensors": [{"number": 1}]})"
                               : R"({"firmware": null, "leds": [], "sensors": []})");
        // Notifications from the edit and from earlier rounds are dropped before the request.
        // Otherwise the wait below could end on an old one.
        sink().take();
        // The refresh is still pending when this returns, so the three calls that follow can
        // overlap with it.
        EXPECT_THAT(expert().propertiesForTags(device, tags, true), Answers(QVSYS_E_REFRESH_PENDING));
        for (int i = 0; i < 3; ++i)
            EXPECT_THAT(expert().propertiesForTags(device, {0x104A000}), Answers(S_OK));
        // Once the change is reported the new values must be readable, so the check after it needs
        // no further wait.
        ASSERT_TRUE(sink().waitUntil(reported));
        EXPECT_TRUE(holds(expert().properties(device).orThrow(),
                          {{0x107B000, odd ? 1 : 0}, {0x1064000, odd ? 1 : 0}}));
    }
}

TEST_F(Workers, FirmwareSessionsOfTwoThreadsAreEachEndedOnceAtMost) {
    startLab();
    const ItemId device = id("UsbDev");
    const auto beginAndEnd = [&] {
        int replaced = 0;
        for (std::size_t round = 0; round < kRounds; ++round) {
            // The other thread may begin a session between these two calls. It replaces this one,
            // and the end is then refused with E_INVALIDARG.
            const Reply end = expert().endFirmware(device, expert().beginFirmware(device).orThrow());
            if (end.succeeded()) continue;
            EXPECT_THAT(end, Answers(E_INVALIDARG));
            ++replaced;
        }
        return replaced;
    };
    // The launch policy forces a thread of its own. A deferred call would run only at get(), after
    // this thread's rounds, and nothing would overlap.
    std::future<int> other = std::async(std::launch::async, beginAndEnd);
    int replaced = beginAndEnd();
    replaced += other.get();
    // The rig's count must match the refused ends of both threads: 3 refusals among the 80 rounds
    // mean a count of 3.
    EXPECT_EQ(rig::usage().firmwareSessions, replaced);
}

}  // namespace
}  // namespace host
