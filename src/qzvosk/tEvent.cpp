#include "qzvosk/tEvent.h"

#include "qzvosk/StatusCodes.h"

namespace nQZMorwen100::nQZVOSK000 {

tEvent::tEvent(tStatusRecord& status) noexcept {
    if (status.isFatal()) return;
    handle_ = CreateEventA(nullptr, /*manual reset*/ FALSE, /*signalled*/ FALSE, nullptr);
    if (!handle_) setStatus(status, kStatusCreationFailed);
}

tEvent::~tEvent() {
    if (handle_) CloseHandle(handle_);
}

void tEvent::signal() noexcept {
    SetEvent(handle_);
}

bool tEvent::wait(std::uint32_t timeoutMilliseconds, tStatusRecord& status) noexcept {
    if (status.isFatal()) return false;
    const DWORD result = WaitForSingleObject(handle_, timeoutMilliseconds);
    if (result == WAIT_OBJECT_0) return true;
    setStatus(status, result == WAIT_TIMEOUT ? kStatusTimedOut : kStatusWaitFailed);
    return false;
}

void tEvent::waitForever() noexcept {
    WaitForSingleObject(handle_, INFINITE);
}

}  // namespace nQZMorwen100::nQZVOSK000
