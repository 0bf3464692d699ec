// Work that is to run on a worker thread, and the handle that carries it there. Tasks are plain values: each
// has one owner, so no task object is ever shared between threads.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace expkit {

class Task {
public:
    virtual ~Task() = default;
    virtual std::unique_ptr<Task> clone() const = 0;
    virtual void run() = 0;

    /// Runs the task. Nobody waits for its outcome, so whatever it throws is dropped.
    void execute() noexcept {
        try {
            run();
        } catch (...) {
        }
    }
};

class NullTask final : public Task {
public:
    std::unique_ptr<Task> clone() const override { return std::make_unique<NullTask>(); }
    void run() override {}
};

/// T is copyable, and has a `run()`.
template <class T>
class FunctorTask final : public Task {
public:
    explicit FunctorTask(T functor) : functor_(std::move(functor)) {}

    std::unique_ptr<Task> clone() const override { return std::make_unique<FunctorTask>(functor_); }
    void run() override { functor_.run(); }

private:
    T functor_;
};

/// Owns a task. A handle is never invalid, only empty, and then stands for a task that does nothing.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::unique_ptr<Task> task) noexcept : task_(std::move(task)) {}
    TaskHandle(const TaskHandle& other) : task_(other.task_ ? other.task_->clone() : nullptr) {}
    TaskHandle(TaskHandle&&) noexcept = default;
    TaskHandle& operator=(TaskHandle&&) noexcept = default;

    bool empty() const noexcept { return !task_; }
    Task* operator->() noexcept { return task_ ? task_.get() : &fallback_; }

private:
    std::unique_ptr<Task> task_;
    NullTask fallback_;
};

/// The handle is empty when there is no memory for the task.
template <class T>
TaskHandle makeTask(T functor) {
    try {
        return TaskHandle(std::make_unique<FunctorTask<T>>(std::move(functor)));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace expkit
