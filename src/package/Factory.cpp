// The one export that the framework calls.
#include <windows.h>

#include "Linkage.h"
#include "expkit/expert/CreateExpert.h"
#include "morwen/QuentaSysExpert.h"
#include "morwen/QuentaSysExpertInfo.h"

extern "C" QZ_EXPORT HRESULT createMorwenExpert(IUnknown** expert) noexcept {
    return expkit::createExpert<nQZMorwen100::QuentaSysExpert, nQZMorwen100::QuentaSysExpertInfo>(expert);
}
