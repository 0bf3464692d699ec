// A meeting point for a fixed number of threads, used once. It takes the place of the standard library's
// latch, whose MinGW implementation hangs now and then under Wine.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tests {

class Rendezvous {
public:
    explicit Rendezvous(int threads) : missing_(threads) {}

    /// Returns once all the threads have called it.
    void arriveAndWait() {
        std::unique_lock lock(mutex_);
        if (--missing_ == 0) allArrived_.notify_all();
        allArrived_.wait(lock, [this] { return missing_ <= 0; });
    }

private:
    std::mutex mutex_;  // Guards missing_.
    std::condition_variable allArrived_;
    int missing_;
};

}  // namespace tests
