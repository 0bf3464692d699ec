#include "tests/system/SystemTest.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "standin/qzxrju/StringPacks.h"
#include "standin/qzzelku/PluggedDevice.h"
#include "standin/qzzelku/TestWork.h"
#include "tools/host/Text.h"

#ifndef _WIN32
#include "standin/win32/Clock.h"
#endif

namespace host {

std::string labWith(const std::vector<std::string>& objects, std::string_view patch) {
    nlohmann::json lab = nlohmann::json::parse(std::ifstream(standin::rig::labPath()));
    nlohmann::json kept = nlohmann::json::object();
    for (const std::string& object : objects) kept[object] = lab.at("objects").at(object);
    lab["objects"] = kept;
    lab.merge_patch(nlohmann::json::parse(patch));
    return lab.dump();
}

Calls::Calls(const char* call)
    : hook_(call, [this] {
          const std::scoped_lock lock(mutex_);
          ++count_;
          changed_.notify_all();
      }) {}

std::size_t Calls::count() {
    const std::scoped_lock lock(mutex_);
    return count_;
}

bool Calls::awaitCount(std::size_t calls) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return count_ >= calls; });
}

HeldWorkers::HeldWorkers()
    : hold_("getSession", [released = released_.get_future().share(), tester = GetCurrentThreadId()] {
          if (GetCurrentThreadId() != tester) released.wait();
      }) {}

void HeldWorkers::release() {
    if (!std::exchange(done_, true)) released_.set_value();
}

void letASecondPass() {
    constexpr DWORD kMoreThanASecond = 1100;
#ifdef _WIN32
    const ULONGLONG until = GetTickCount64() + kMoreThanASecond;
    while (GetTickCount64() < until) Sleep(kMoreThanASecond / 10);
#else
    standin::win32::moveClockOn(kMoreThanASecond);
#endif
}

std::vector<ItemId> servedIds() {
    std::vector<ItemId> ids;
    for (const standin::rig::Identity& object : standin::rig::servedObjects()) ids.push_back(object.id);
    return ids;
}

std::map<ItemId, std::string> servedNames() {
    std::map<ItemId, std::string> names;
    for (const standin::rig::Identity& object : standin::rig::servedObjects()) names[object.id] = object.name;
    return names;
}

standin::CallHook onTester(const char* call, std::size_t nth, std::function<void()> action,
                           std::shared_ptr<std::atomic<std::size_t>> calls) {
    return standin::CallHook(
        call, [action = std::move(action), calls = std::move(calls), nth, tester = GetCurrentThreadId()] {
            if (GetCurrentThreadId() == tester && ++*calls == nth && action) action();
        });
}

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

bool SystemTest::hears(Change change, const ItemId& item) {
    const standin::TestWork ownWork;
    return sink().waitFor(change, item);
}

Notifications SystemTest::settle() {
    standin::rig::add("Marker", R"({"product": "Wren-21", "present": false})");
    const ItemId marker = id("Marker");
    EXPECT_TRUE(hears(Change::kAdded, marker));
    standin::rig::plug("Marker");
    EXPECT_TRUE(hears(Change::kChanged, marker));
    Notifications heard = sink().take();
    for (Notification& notification : heard) std::erase(notification.items, marker);
    std::erase_if(heard, [](const Notification& notification) { return notification.items.empty(); });
    return heard;
}

std::ptrdiff_t SystemTest::count(const Notifications& heard, Change change, const ItemId& item) {
    return std::ranges::count_if(heard, [&](const Notification& notification) {
        return notification.change == change && std::ranges::count(notification.items, item) != 0;
    });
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
