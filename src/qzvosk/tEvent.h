// An auto-reset event: a signal lets one waiter through, and is kept until there is one.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZVOSK000 {

class tEvent {
public:
    /// Starts without a signal. If the status holds an error afterwards, there is no event to wait on.
    explicit tEvent(tStatusRecord& status) noexcept;
    tEvent(const tEvent&) = delete;
    tEvent& operator=(const tEvent&) = delete;
    ~tEvent();

    void signal() noexcept;

    /// True when signalled in time. Otherwise the status holds an error; kStatusTimedOut if time ran out.
    bool wait(std::uint32_t timeoutMilliseconds, tStatusRecord& status) noexcept;

    void waitForever() noexcept;

private:
    HANDLE handle_ = nullptr;
};

}  // namespace nQZMorwen100::nQZVOSK000
