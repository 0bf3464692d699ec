// The vocabulary that every part of the expert library shares.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "qzerr/RaiseSite.h"

namespace expkit {

using qzerr::RaiseSite;

/// The name by which the framework knows an item. It never changes.
using ItemId = std::wstring;

using TagVector = std::vector<std::uint32_t>;
using TagSet = std::set<std::uint32_t>;

}  // namespace expkit
