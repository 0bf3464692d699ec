// The owner of one thread. It has no lock: one thread starts, joins and destroys it.
#pragma once

#include "qzvosk/tStatusRecord.h"
#include "qzvosk/tThreadRecord.h"

namespace nQZMorwen100::nQZVOSK000 {

/// What a thread does.
class iThread {
public:
    virtual ~iThread() = default;
    virtual void run() noexcept = 0;
};

class tThreadController {
public:
    tThreadController() = default;
    tThreadController(const tThreadController&) = delete;
    tThreadController& operator=(const tThreadController&) = delete;

    /// Joins, so that no thread outlives the module's code. The owner must have told the body to end.
    virtual ~tThreadController() { join(); }

    /// Runs `body`, which must last until the join. Refused while an earlier thread has not been joined.
    void start(iThread& body, tStatusRecord& status) noexcept;

    /// Waits for the thread, if one was started, however long that takes.
    void join() noexcept { joinThread(thread_); }

private:
    tThreadRecord thread_;
};

}  // namespace nQZMorwen100::nQZVOSK000
