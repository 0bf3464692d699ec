#include "expkit/expert/RetryThread.h"

#include <utility>

#include "qzvosk/StatusCodes.h"

namespace expkit {

RetryThread::RetryThread(std::function<bool()> attempt, std::uint32_t intervalMs)
    : RetryThread(std::move(attempt), intervalMs, Status()) {}

RetryThread::RetryThread(std::function<bool()> attempt, std::uint32_t intervalMs, Status status)
    : attempt_(std::move(attempt)), intervalMs_(intervalMs), stop_(status) {
    throwIfError(status);
}

RetryThread::~RetryThread() {
    stop_.signal();
    thread_.join();
}

void RetryThread::start() {
    Status status;
    thread_.start(*this, status);
    throwIfError(status);
}

void RetryThread::run() noexcept {
    while (waitOneInterval()) {
        if (attempt_()) return;
    }
}

/// False when told to stop, and when the wait fails: going on without it would spin.
bool RetryThread::waitOneInterval() noexcept {
    Status status;
    return !stop_.wait(intervalMs_, status) && status.code == nQZMorwen100::nQZVOSK000::kStatusTimedOut;
}

}  // namespace expkit
