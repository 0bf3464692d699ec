// A call of the framework's, while it is under way on the calling thread. A notification that the call
// promises in its answer is held back until that answer has been given, so that the framework never hears of
// what it asked for before it hears that it will.
#pragma once

#include <memory>

#include "bramble/CqzCS.h"

namespace expkit {

/// Stays shut until the call that it belongs to has returned.
class AnswerGate {
public:
    /// Shut, on the calling thread. Throws std::bad_alloc.
    AnswerGate() { lock_.lock(); }

    AnswerGate(const AnswerGate&) = delete;
    AnswerGate& operator=(const AnswerGate&) = delete;
    ~AnswerGate() = default;

    /// Waits for the call to have answered. Holds no lock of the module's meanwhile, and the call waits for
    /// nobody once it has made its promise.
    void waitForAnswer() noexcept {
        lock_.lock();
        lock_.unlock();
    }

private:
    friend class FrameworkCall;

    void open() noexcept { lock_.unlock(); }

    Bramble::CqzCS lock_;  ///< Held by the calling thread from the promise until its answer.
};

/// Marks the call on this thread for as long as it lives. Within a call, a nested one counts for nothing.
class FrameworkCall {
public:
    FrameworkCall() noexcept;
    ~FrameworkCall();

    FrameworkCall(const FrameworkCall&) = delete;
    FrameworkCall& operator=(const FrameworkCall&) = delete;

    /// The gate of the call under way on this thread, made on first use. Null outside any call. Throws
    /// std::bad_alloc.
    static std::shared_ptr<AnswerGate> gate();

private:
    bool outermost_;
    std::shared_ptr<AnswerGate> gate_;
};

}  // namespace expkit
