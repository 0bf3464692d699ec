// The frame around a stand-in's entry point that answers with an HRESULT.
#pragma once

#include <windows.h>

#include <new>
#include <string_view>

#include "standin/com/Failure.h"
#include "standin/qzzelku/CallFaults.h"

namespace standin::com {

/// Runs `body` unless a test fails the call `name`, and lets no exception out.
template <class Body>
HRESULT entryPoint(std::string_view name, const Body& body) noexcept {
    if (const HRESULT fault = enterCall(name, E_FAIL)) return fault;
    try {
        return body();
    } catch (const Failure& failure) {
        return failure.code();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace standin::com
