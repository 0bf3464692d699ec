#include <chrono>
#include <mutex>

#include "qzzelku/iSync.h"
#include "standin/qzzelku/CallerOwned.h"
#include "standin/qzzelku/PlatformStatus.h"

using namespace standin;

namespace {

/// Whatever its parameter says, a lock that is not re-entrant.
class Sync final : public iSync, public CallerOwned {
public:
    void acquire(std::uint32_t timeoutMilliseconds, std::int32_t* status) noexcept override {
        if (!platform::enter("acquire", status)) return;
        if (timeoutMilliseconds == kForever) return mutex_.lock();
        // The thread sanitizer knows no timed lock on the steady clock.
        const auto deadline =
            std::chrono::system_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
        if (!mutex_.try_lock_until(deadline)) platform::report(status, platform::kTimedOut);
    }

    void release() noexcept override { mutex_.unlock(); }

private:
    static constexpr std::uint32_t kForever = 0xFFFFFFFF;

    std::timed_mutex mutex_;
};

}  // namespace

iSync* syncOpen(const iSync::tParam&, std::int32_t* status) noexcept {
    if (!platform::enter("syncOpen", status)) return nullptr;
    auto* sync = new Sync;
    if (!sync) platform::report(status, platform::kOutOfMemory);
    return sync;
}

void syncClose(iSync* sync, std::int32_t*) noexcept {
    noteCall("syncClose");
    delete static_cast<Sync*>(sync);
}
