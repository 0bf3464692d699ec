// A queue, a handler and a sink that keep what they are given, and a way to hold a thread up.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "bramble/CqzBStr.h"
#include "expkit/task/NotificationHandler.h"
#include "expkit/task/TaskQueue.h"
#include "qzcfghub/IqvSysNotificationHandler.h"
#include "standin/com/Object.h"
#include "standin/qzzelku/TestWork.h"

namespace expkit::test {

using Names = std::vector<ItemId>;
using Notification = std::pair<unsigned, Names>;
using Notifications = std::vector<Notification>;

/// Holds up one thread until another lets it go.
class Gate {
public:
    void pass() {
        arrived_.set_value();
        opened_.get_future().wait();
    }
    void awaitArrival() { arrived_.get_future().wait(); }
    /// False if nothing arrives within a time that no working code needs.
    [[nodiscard]] bool arrives() {
        return arrived_.get_future().wait_for(kPatience) == std::future_status::ready;
    }
    void open() { opened_.set_value(); }

private:
    static constexpr std::chrono::seconds kPatience{30};

    std::promise<void> arrived_, opened_;
};

/// Runs its tasks when told to.
struct FakeQueue : TaskQueue {
    bool enqueue(TaskHandle task) noexcept override {
        const standin::TestWork exempt;
        if (accepts) tasks.push_back(std::move(task));
        return accepts;
    }

    void runAll() {
        for (TaskHandle& task : std::exchange(tasks, {})) task->execute();
    }

    bool accepts = true;
    std::vector<TaskHandle> tasks;
};

struct FakeHandler : NotificationHandler {
    void notifyItems(NotificationKind kind, const Names& names) noexcept override {
        const standin::TestWork exempt;
        received.emplace_back(static_cast<unsigned>(kind), names);
        action();
    }
    bool isConnected() const noexcept override { return true; }
    bool tryNotifyItems(NotificationKind kind, const Names& names) noexcept override {
        if (undeliverable > 0) {
            --undeliverable;
            refusing();
            return false;
        }
        notifyItems(kind, names);
        return true;
    }

    std::atomic<int> undeliverable = 0;  ///< How many of the next notifications cannot be built.
    Notifications received;
    std::function<void()> action = [] {};
    std::function<void()> refusing = [] {};  ///< Runs in place of `action` for one that cannot be built.
};

inline Names namesIn(IqvSysEnumStringList& enumerator) {
    Names names;
    for (CqzBStr name; enumerator.Next(1, name.out(), nullptr) == S_OK;) names.emplace_back(name.view());
    return names;
}

/// Its result is always a failure, which must make no difference.
struct FakeSink : standin::com::Object<IqvSysNotificationHandler> {
    HRESULT STDMETHODCALLTYPE Notify(void* expert, ULONG kind, IqvSysEnumStringList* names) override {
        const standin::TestWork exempt;
        action();
        context = expert;
        received.emplace_back(kind, namesIn(*names));
        return E_FAIL;
    }

    void* context = nullptr;
    Notifications received;
    std::function<void()> action = [] {};
};

inline ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

}  // namespace expkit::test
