// Repeats an attempt on a thread of its own, until it succeeds or the owner goes away.
#pragma once

#include <cstdint>
#include <functional>

#include "qzvosk/tEvent.h"
#include "qzvosk/tThreadController.h"

namespace expkit {

class RetryThread final : private nQZMorwen100::nQZVOSK000::iThread {
public:
    /// `attempt` answers whether it succeeded, and must not throw. Throws qzerr::Exception.
    RetryThread(std::function<bool()> attempt, std::uint32_t intervalMs);

    /// Cuts a wait short, but lets an attempt in progress finish.
    ~RetryThread() override;

    /// The first attempt comes after one interval. Throws qzerr::Exception.
    void start();

private:
    using Status = nQZMorwen100::nQZVOSK000::tStatusRecord;

    RetryThread(std::function<bool()> attempt, std::uint32_t intervalMs, Status status);

    void run() noexcept override;
    bool waitOneInterval() noexcept;

    std::function<bool()> attempt_;
    std::uint32_t intervalMs_;
    nQZMorwen100::nQZVOSK000::tEvent stop_;
    nQZMorwen100::nQZVOSK000::tThreadController thread_;
};

}  // namespace expkit
