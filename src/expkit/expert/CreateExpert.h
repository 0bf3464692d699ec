// The body of a module's exported factory.
#pragma once

#include <windows.h>

#include "expkit/com/Barrier.h"
#include "expkit/expert/ExpertAdapter.h"
#include "expkit/expert/RetryExpert.h"

namespace expkit {

/// Hands out the COM object of the expert E with the identity I, and one reference on it. E is not built, and
/// no thread is started, until Initialize.
template <class E, class I>
HRESULT createExpert(IUnknown** expert) noexcept {
    if (!expert) return E_POINTER;
    *expert = nullptr;
    return barrier([&] {
        *expert = static_cast<IqvSysExpert3*>(makeComObject<ExpertAdapter<RetryExpert<E, I>>>().detach());
        return S_OK;
    });
}

}  // namespace expkit
