// Where tasks are handed over to run on another thread.
#pragma once

#include "expkit/task/Task.h"

namespace expkit {

class TaskQueue {
public:
    virtual ~TaskQueue() = default;

    /// May be called from any thread, a worker included. Tasks start in the order of arrival, but several may
    /// run at once. False when the task was dropped: there is no memory, or the queue has been shut down.
    virtual bool enqueue(TaskHandle task) noexcept = 0;
};

}  // namespace expkit
