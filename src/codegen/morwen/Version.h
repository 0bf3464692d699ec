// The exports by which another component checks that this module's interface version suits it.
#pragma once

#include <cstdint>

#include "Linkage.h"
#include "qzzelku/tSSVersion.h"

namespace nQZMorwen100 {

/// These two neither read nor write the status.
QZ_EXPORT tSSVersion getCurrentVersion(std::int32_t& status) noexcept;
QZ_EXPORT tSSVersion getOldestCompatibleVersion(std::int32_t& status) noexcept;

/// Sets an error, and traces it, unless the range from `lower` to `upper` overlaps the one that this module
/// offers. Does nothing when the status holds an error. `component` names the caller, and may be null.
QZ_EXPORT void compareVersion(const tSSVersion& upper, const tSSVersion& lower, std::int32_t& status,
                              const char* component) noexcept;

}  // namespace nQZMorwen100
