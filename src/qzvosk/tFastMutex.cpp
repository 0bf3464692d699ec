#include "qzvosk/tFastMutex.h"

#include "qzvosk/StatusAdapters.h"
#include "qzvosk/StatusCodes.h"

namespace nQZMorwen100::nQZVOSK000 {

tFastMutex::tFastMutex() {
    tStatusRecord status;
    initialize(status);
    throwIfError(status);
}

tFastMutex::tFastMutex(tStatusRecord& status) noexcept {
    initialize(status);
}

tFastMutex::tFastMutex(nQZTRQ100::tStatus2& status) noexcept {
    initialize(tStatusRecordAdapter(status).record());
}

tFastMutex::~tFastMutex() {
    if (initialized_) DeleteCriticalSection(&section_);
}

void tFastMutex::initialize(tStatusRecord& status) noexcept {
    if (status.isFatal()) return;
    // This initialiser answers a lack of memory, where the plain one raises a structured exception.
    initialized_ = InitializeCriticalSectionEx(&section_, 0, 0) != FALSE;
    if (!initialized_) setStatus(status, kStatusMemoryFull);
}

}  // namespace nQZMorwen100::nQZVOSK000
