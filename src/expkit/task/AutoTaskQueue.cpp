#include "expkit/task/AutoTaskQueue.h"

#include <cstddef>
#include <mutex>
#include <utility>

#include "expkit/task/ThreadedTaskQueue.h"

namespace expkit {
namespace {

constexpr std::size_t kWorkerCount = 2;

}  // namespace

AutoTaskQueue::AutoTaskQueue(const char* threadName)
    : queue_(std::make_unique<ThreadedTaskQueue<kWorkerCount>>(threadName)) {}

bool AutoTaskQueue::enqueue(TaskHandle task) noexcept {
    const std::scoped_lock lock(lock_);
    return queue_ && queue_->enqueue(std::move(task));
}

void AutoTaskQueue::shutdown() noexcept {
    std::unique_lock lock(lock_);
    const std::unique_ptr<TaskQueue> draining = std::move(queue_);
    // The last tasks may still call enqueue, and the drain waits for them.
    lock.unlock();
}

}  // namespace expkit
