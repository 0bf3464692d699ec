// An expert's worker queue, which can be shut down while other threads still enqueue.
#pragma once

#include <memory>

#include "bramble/CqzCS.h"
#include "expkit/task/TaskQueue.h"

namespace expkit {

class AutoTaskQueue final : public TaskQueue {
public:
    /// Starts two workers of that name. Throws qzerr::Exception when they cannot be started.
    explicit AutoTaskQueue(const char* threadName);
    ~AutoTaskQueue() override { shutdown(); }

    bool enqueue(TaskHandle task) noexcept override;

    /// Runs what is queued and joins the workers, so it is not for a worker to call. From its start on, new
    /// tasks are dropped. Calling it again does nothing.
    void shutdown() noexcept;

private:
    Bramble::CqzCS lock_;  ///< Guards the pointer. Never held while waiting for a worker.
    std::unique_ptr<TaskQueue> queue_;
};

}  // namespace expkit
