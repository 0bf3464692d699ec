// A first-in, first-out queue of work, served by a fixed number of threads.
//
// The workers share one auto-reset event, on which several signals may count as one. So whoever leaves
// something in the list signals again. That carries the shutdown too: a worker that leaves queues a node that
// joins it, which wakes the next worker, and the destructor runs the node of the last.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

#include "qzvosk/tEvent.h"
#include "qzvosk/tIntrusiveList.h"
#include "qzvosk/tStatusRecord.h"
#include "qzvosk/tThreadRecord.h"
#include "qzvosk/tWorkItemWrapper.h"

namespace nQZMorwen100::nQZVOSK000 {

template <typename Mutex, std::size_t WorkerCount>
class tWorkQueue {
public:
    /// `mutex` must outlive the queue. If the status holds an error afterwards, the queue may only be
    /// destroyed.
    tWorkQueue(Mutex& mutex, const char* threadName, tStatusRecord& status) noexcept;

    /// Runs all that is queued, and joins the workers. Only they may still enqueue meanwhile.
    virtual ~tWorkQueue();

    /// False, with nothing changed, when the node is already queued.
    bool enqueue(tWorkNode& node) noexcept;

private:
    struct tWorker : tListLinks {
        tWorkQueue* queue = nullptr;
        tThreadRecord thread;
        tWorkNode joinNode{&join, this};
        bool stop = false;
    };

    static void serve(void* worker) noexcept;
    static tWorkNode* join(tWorkNode& joinNode) noexcept;

    /// Waits for work. Null once the worker has been told to stop and there is none left.
    tWorkNode* takeWork(tWorker& worker) noexcept;

    Mutex* mutex_ = nullptr;  ///< Guards both lists and the stop flags. Null if no worker was started.
    tEvent workEvent_;        ///< A worker should look at the list.
    tEvent doneEvent_;        ///< The last worker has left.
    tIntrusiveList<tWorkNode> work_;
    tIntrusiveList<tWorker> activeWorkers_;
    std::array<tWorker, WorkerCount> workers_;
};

template <typename Mutex, std::size_t WorkerCount>
tWorkQueue<Mutex, WorkerCount>::tWorkQueue(Mutex& mutex, const char* threadName,
                                           tStatusRecord& status) noexcept
    : workEvent_(status), doneEvent_(status) {
    if (status.isFatal()) return;

    mutex_ = &mutex;
    const std::scoped_lock lock(mutex);
    for (tWorker& worker : workers_) {
        worker.queue = this;
        startThread(&serve, &worker, worker.thread, threadName, status);
        if (worker.thread.running) activeWorkers_.append(worker);
    }
    if (activeWorkers_.empty()) mutex_ = nullptr;
}

template <typename Mutex, std::size_t WorkerCount>
tWorkQueue<Mutex, WorkerCount>::~tWorkQueue() {
    if (!mutex_) return;
    {
        const std::scoped_lock lock(*mutex_);
        for (tWorker& worker : workers_) worker.stop = true;
    }
    workEvent_.signal();
    doneEvent_.waitForever();
    join(work_.takeFirst());
}

template <typename Mutex, std::size_t WorkerCount>
bool tWorkQueue<Mutex, WorkerCount>::enqueue(tWorkNode& node) noexcept {
    {
        const std::scoped_lock lock(*mutex_);
        if (node.isLinked()) return false;
        work_.append(node);
    }
    workEvent_.signal();
    return true;
}

template <typename Mutex, std::size_t WorkerCount>
void tWorkQueue<Mutex, WorkerCount>::serve(void* worker) noexcept {
    auto& self = *static_cast<tWorker*>(worker);
    while (tWorkNode* node = self.queue->takeWork(self)) {
        while (node) node = node->run(*node);
    }
}

template <typename Mutex, std::size_t WorkerCount>
tWorkNode* tWorkQueue<Mutex, WorkerCount>::join(tWorkNode& joinNode) noexcept {
    joinThread(static_cast<tWorker*>(joinNode.context)->thread);
    return nullptr;
}

template <typename Mutex, std::size_t WorkerCount>
tWorkNode* tWorkQueue<Mutex, WorkerCount>::takeWork(tWorker& worker) noexcept {
    std::unique_lock lock(*mutex_);
    while (work_.empty() && !worker.stop) {
        lock.unlock();
        workEvent_.waitForever();
        lock.lock();
    }

    tWorkNode* node = nullptr;
    if (work_.empty()) {
        // In one hold of the lock, so that no other worker can leave without having seen this join node.
        worker.unlink();
        work_.append(worker.joinNode);
    } else {
        node = &work_.takeFirst();
        if (node->onDequeue) node->onDequeue(*node);
    }
    const bool workRemains = !work_.empty();
    const bool lastToLeave = activeWorkers_.empty();
    lock.unlock();

    if (workRemains) workEvent_.signal();
    if (lastToLeave) doneEvent_.signal();
    return node;
}

}  // namespace nQZMorwen100::nQZVOSK000
