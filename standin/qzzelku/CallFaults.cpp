#include "standin/qzzelku/CallFaults.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "standin/qzzelku/TestWork.h"

namespace standin {

struct CallFault::State {
    std::string call;
    std::int32_t status;
    std::size_t nth;
    bool always;
    std::size_t seen = 0;
    std::string failedCall = {};
};

struct CallHook::State {
    std::string call;
    std::function<void()> action;
    std::size_t count = 0;
    std::size_t running = 0;
};

namespace {

/// How many faults and hooks live. Relaxed, so that calls order nothing between threads while it is 0.
std::atomic<int> armed = 0;

std::mutex mutex;  ///< Guards the two lists and the counts of what is in them.
std::condition_variable actionEnded;
std::vector<CallFault::State*> faults;
std::vector<CallHook::State*> hooks;

bool isWatched() noexcept {
    return armed.load(std::memory_order_relaxed) != 0 && !TestWork::isUnderWay();
}

bool matches(std::string_view wanted, std::string_view name) {
    return wanted.empty() || wanted == name;
}

template <class State>
void arm(std::vector<State*>& list, State* state) {
    const std::lock_guard lock(mutex);
    list.push_back(state);
    ++armed;
}

template <class State>
void disarm(std::vector<State*>& list, State* state) {
    const std::lock_guard lock(mutex);
    std::erase(list, state);
    --armed;
}

void runHooks(std::string_view name) {
    const TestWork testWork;
    std::vector<CallHook::State*> due;
    std::unique_lock lock(mutex);
    for (CallHook::State* hook : hooks) {
        if (!matches(hook->call, name)) continue;
        ++hook->count;
        ++hook->running;
        due.push_back(hook);
    }
    for (CallHook::State* hook : due) {
        lock.unlock();
        if (hook->action) hook->action();
        lock.lock();
        --hook->running;
        actionEnded.notify_all();
    }
}

std::int32_t consultFaults(std::string_view name, std::int32_t usualFailure) {
    const std::lock_guard lock(mutex);
    std::int32_t status = 0;
    for (CallFault::State* fault : faults) {
        if (!matches(fault->call, name)) continue;
        ++fault->seen;
        if (fault->seen == fault->nth) fault->failedCall = name;
        if (fault->seen == fault->nth || (fault->always && fault->seen > fault->nth)) {
            status = fault->status != 0 ? fault->status : usualFailure;
        }
    }
    return status;
}

}  // namespace

std::int32_t enterCall(std::string_view name, std::int32_t usualFailure) noexcept {
    if (!isWatched()) return 0;
    runHooks(name);
    return consultFaults(name, usualFailure);
}

void noteCall(std::string_view name) noexcept {
    if (isWatched()) runHooks(name);
}

CallFault::CallFault(const Plan& plan)
    : state_(std::make_unique<State>(State{std::string(plan.call), plan.status, plan.nth, plan.always})) {
    arm(faults, state_.get());
}

CallFault::~CallFault() {
    disarm(faults, state_.get());
}

bool CallFault::fired() const {
    return !failedCall().empty();
}

std::string CallFault::failedCall() const {
    const std::lock_guard lock(mutex);
    return state_->failedCall;
}

CallHook::CallHook(std::string_view call, std::function<void()> action)
    : state_(std::make_unique<State>(State{std::string(call), std::move(action)})) {
    arm(hooks, state_.get());
}

CallHook::~CallHook() {
    disarm(hooks, state_.get());
    std::unique_lock lock(mutex);
    actionEnded.wait(lock, [this] { return state_->running == 0; });
}

std::size_t CallHook::count() const {
    const std::lock_guard lock(mutex);
    return state_->count;
}

}  // namespace standin
