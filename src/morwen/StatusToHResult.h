// How a driver error is answered to the framework.
#pragma once

#include <windows.h>

#include <cstdint>

namespace nQZMorwen100 {

/// `byDefault` for a status that the framework has no word of its own for.
HRESULT statusToHResult(std::int32_t status, HRESULT byDefault) noexcept;

}  // namespace nQZMorwen100
