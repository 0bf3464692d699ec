#include <array>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "standin/qzzelku/CallFaults.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

TEST(CallFault, FailsTheCallsThatItsPlanNames) {
    using Statuses = std::array<std::int32_t, 4>;
    const struct {
        CallFault::Plan plan;
        Statuses statuses;
        std::string failedCall;
    } cases[] = {
        {{.call = "save"}, {0, -2, 0, 0}, "save"},
        {{.call = "save", .status = 50, .always = true}, {0, 50, 0, 50}, "save"},
        {{.call = "open", .nth = 2}, {0, 0, -1, 0}, "open"},
        {{.nth = 3, .always = true}, {0, 0, -1, -2}, "open"},
        {{.nth = 5}, {0, 0, 0, 0}, ""},
    };
    for (const auto& [plan, statuses, failedCall] : cases) {
        const CallFault fault(plan);
        noteCall("save");
        {
            const TestWork testWork;
            EXPECT_EQ(enterCall("save", -2), 0);
        }
        EXPECT_EQ((Statuses{enterCall("open", -1), enterCall("save", -2), enterCall("open", -1),
                            enterCall("save", -2)}),
                  statuses);
        EXPECT_EQ(fault.failedCall(), failedCall);
        EXPECT_EQ(fault.fired(), !failedCall.empty());
    }
    EXPECT_EQ(enterCall("save", -2), 0);
}

TEST(CallHook, HoldsUpOneCallWhileOthersGoOn) {
    std::promise<void> entered, mayGoOn;
    const CallHook all("");
    const CallHook hook("save", [&] {
        noteCall("save");
        entered.set_value();
        mayGoOn.get_future().wait();
    });

    const std::jthread saver([] { noteCall("save"); });
    entered.get_future().wait();
    EXPECT_EQ(enterCall("open", -1), 0);
    EXPECT_EQ(hook.count(), 1U);
    EXPECT_EQ(all.count(), 2U);
    mayGoOn.set_value();
}

}  // namespace
}  // namespace standin
