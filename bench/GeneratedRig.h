// Rigs of any size, made of bays that each copy the same part of the lab.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline constexpr std::size_t kItemsPerBay = 25;

/// The text of a rig with that many items, which is a multiple of kItemsPerBay.
std::string generateRig(std::size_t items);

}  // namespace bench
