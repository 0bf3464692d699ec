// The fixture of the tests that drive the built module from outside (target `system_fixture`).
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qzcfghub/Results.h"
#include "standin/com/Object.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/rig/Rig.h"
#include "tools/host/Expert.h"
#include "tools/host/Sink.h"

namespace host {

void PrintTo(const Reply& reply, std::ostream* out);
void PrintTo(const Notification& notification, std::ostream* out);

template <class T>
void PrintTo(const Answer<T>& answer, std::ostream* out) {
    PrintTo(static_cast<const Reply&>(answer), out);
}

/// `EXPECT_THAT(expert().reset(id("Dev1"), 3), Answers(QVSYS_S_DEFAULT_MODE));`
MATCHER_P(Answers, code, "answers " + standin::com::toHex(static_cast<ULONG>(code))) {
    return arg.code == static_cast<HRESULT>(code);
}

/// The lab's products with only these of its objects, and `patch` merged in.
std::string labWith(const std::vector<std::string>& objects, std::string_view patch = "{}");

/// The identifiers of the objects that the rig serves.
std::vector<ItemId> servedIds();

/// The rig's name of each object that it serves.
std::map<ItemId, std::string> servedNames();

/// What failed is tried again no sooner than a second after its last try. Our own Win32 layer lets a test
/// move the module's clock on; the platform's clock is waited for.
void letASecondPass();

/// Runs `action` on the nth call of this name that the calling thread makes. `calls`, when given, counts
/// them.
standin::CallHook onTester(
    const char* call, std::size_t nth, std::function<void()> action,
    std::shared_ptr<std::atomic<std::size_t>> calls = std::make_shared<std::atomic<std::size_t>>(0));

/// Counts the calls of one name, on any thread, and lets the test wait for a number of them.
class Calls {
public:
    explicit Calls(const char* call);

    std::size_t count();
    /// Answers whether that many come within a time that no working module needs.
    [[nodiscard]] bool awaitCount(std::size_t calls);

private:
    std::mutex mutex_;  ///< Guards the count.
    std::condition_variable changed_;
    std::size_t count_ = 0;
    standin::CallHook hook_;
};

/// Holds every look at the storage at its start, on any thread but the test's, until `release`, or until it
/// goes.
class HeldWorkers {
public:
    HeldWorkers();
    ~HeldWorkers() { release(); }

    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    void release();

private:
    std::promise<void> released_;
    bool done_ = false;
    standin::CallHook hold_;
};

/// A test begins with one of the `start` functions. When it ends, the module is shut down and unloaded, and
/// has to have given back everything that it took from the driver.
class SystemTest : public testing::Test {
protected:
    /// `patch` is a JSON merge patch over rigs/lab.json.
    void startLab(std::string_view patch = {});
    void startRig(std::string_view json);

    /// Loads the module, connects the sink and initialises the expert, on whatever rig there is, if any.
    void start();

    /// What the end of the test does anyway. Release the expert's bags first.
    void stop();

    Expert& expert() { return expert_.value(); }  // NOLINT(bugprone-unchecked-optional-access): it throws.
    Sink& sink() { return *sink_; }

    /// The identifier of the rig's object that has this name now.
    static ItemId id(std::string_view name) { return standin::rig::idOf(name); }

    /// Every property of the rig's object, the dynamic ones freshly read.
    Bag read(std::string_view name) { return expert().read(id(name)); }

    /// Waits as work of the test, so that a fault armed for the module spares the wait.
    bool hears(Change change, const ItemId& item);

    /// Returns once every change that the storage has made so far has been reported, and answers what was, in
    /// the order heard. One look may take up several batches, and it announces additions before changes, so
    /// one more object, "Marker", is added and then changed. What an item announces of itself, after a write,
    /// goes by the module's workers and may come later still: wait for that with `hears`.
    Notifications settle();

    /// How many of the notifications tell `change` of `item`.
    static std::ptrdiff_t count(const Notifications& heard, Change change, const ItemId& item);

    void TearDown() override { stop(); }

private:
    standin::rig::Scope rig_;
    const standin::com::Ptr<Sink> sink_ = standin::com::make<Sink>();
    std::optional<Expert> expert_;
};

}  // namespace host
