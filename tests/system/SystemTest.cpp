#include "tests/system/SystemTest.h"

#include "standin/qzxrju/StringPacks.h"
#include "standin/qzzelku/PluggedDevice.h"
#include "tools/host/Text.h"

namespace host {

void PrintTo(const Reply& reply, std::ostream* out) {
    *out << standin::com::toHex(static_cast<ULONG>(reply.code)) << ' ' << describe(reply.text);
}

void PrintTo(const Notification& notification, std::ostream* out) {
    *out << describe(notification.change);
    for (const ItemId& item : notification.items) *out << ' ' << narrow(item);
}

void SystemTest::startLab(std::string_view patch) {
    standin::rig::loadLab(patch);
    start();
}

void SystemTest::startRig(std::string_view json) {
    standin::rig::loadText(json);
    start();
}

void SystemTest::start() {
    const Expert& started = expert_.emplace();
    standin::com::check(started.setSink(sink_.get()).code, "SetNotificationHandler");
    standin::com::check(started.initialize().code, "Initialize");
}

void SystemTest::stop() {
    if (!expert_) return;
    EXPECT_THAT(expert_->uninitialize(), Answers(S_OK));
    expert_.reset();

    EXPECT_EQ(standin::rig::usage(), standin::Usage{});
    EXPECT_EQ(standin::liveStringPackCount(), 0U);
    EXPECT_EQ(standin::deviceObserverCount(), 0U);
}

}  // namespace host
