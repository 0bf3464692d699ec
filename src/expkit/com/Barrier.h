// The barrier that keeps exceptions inside the module.
#pragma once

#include <windows.h>

#include <new>

#include "expkit/com/HResultException.h"

namespace expkit {

/// Runs the body of an interface method, and answers its result or the HRESULT of what it threw.
template <class Body>
HRESULT barrier(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const HResultException& exception) {
        return exception.getHResult();
    } catch (const HRESULT& result) {
        return result;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace expkit
