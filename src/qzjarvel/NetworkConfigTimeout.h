// How long the driver waits for a network device to take a change of its configuration.
#pragma once

#include <cstdint>

namespace nQZMorwen100::nQZJARVEL_1_0 {

/// In milliseconds, read from the registry at each call; 3000 unless a number is stored there.
std::int32_t getNetworkConfigTimeout() noexcept;

}  // namespace nQZMorwen100::nQZJARVEL_1_0
