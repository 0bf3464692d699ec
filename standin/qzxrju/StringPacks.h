// What a test can see of the broker's string packs.
#pragma once

#include <cstddef>

#include "Linkage.h"

namespace standin {

/// The packs that have been created and not yet deleted.
QZXRJU_API std::size_t liveStringPackCount() noexcept;

}  // namespace standin
