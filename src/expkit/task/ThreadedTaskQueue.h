// A task queue over the platform's work queue.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "expkit/task/TaskQueue.h"
#include "qzvosk/tFastMutex.h"
#include "qzvosk/tWorkQueue.h"

namespace expkit {

/// A task as the work queue sees it. Once queued it owns itself, until it has run.
class TaskWorkItem final : public nQZMorwen100::nQZVOSK000::tWorkItemWrapper {
public:
    explicit TaskWorkItem(TaskHandle task) noexcept : task_(std::move(task)) {}

    nQZMorwen100::nQZVOSK000::tWorkNode* run() noexcept override {
        const std::unique_ptr<TaskWorkItem> self(this);
        task_->execute();
        return nullptr;
    }

private:
    TaskHandle task_;
};

/// Its destruction runs every task still queued, and joins the workers.
template <std::size_t kWorkerCount>
class ThreadedTaskQueue final : public TaskQueue {
public:
    /// Throws qzerr::Exception when the workers cannot be started.
    explicit ThreadedTaskQueue(const char* threadName) : ThreadedTaskQueue(threadName, {}) {}

    bool enqueue(TaskHandle task) noexcept override {
        try {
            return workQueue_.enqueue(std::make_unique<TaskWorkItem>(std::move(task)).release()->node());
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

private:
    using Mutex = nQZMorwen100::nQZVOSK000::tFastMutex;

    ThreadedTaskQueue(const char* threadName, nQZMorwen100::nQZVOSK000::tStatusRecord status)
        : mutex_(status), workQueue_(mutex_, threadName, status) {
        throwIfError(status);
    }

    Mutex mutex_;  ///< Guards the work queue's lists.
    nQZMorwen100::nQZVOSK000::tWorkQueue<Mutex, kWorkerCount> workQueue_;
};

}  // namespace expkit
