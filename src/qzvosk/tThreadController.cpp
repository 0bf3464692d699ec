#include "qzvosk/tThreadController.h"

#include "qzvosk/StatusCodes.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

constexpr const char* kThreadName = "talmoc";

void runBody(void* body) noexcept {
    static_cast<iThread*>(body)->run();
}

}  // namespace

void tThreadController::start(iThread& body, tStatusRecord& status) noexcept {
    if (thread_.running) {
        setStatus(status, kStatusThreadStillRunning);
        return;
    }
    startThread(&runBody, &body, thread_, kThreadName, status);
}

}  // namespace nQZMorwen100::nQZVOSK000
