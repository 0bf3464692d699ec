// Reporting a check that failed.
#pragma once

#include <cstdint>

#include "Linkage.h"

namespace nQZTRQ100 {

/// Whether a failed check of this level and at this place is to be reported.
QZTRQU_API bool evalCheck(const char* level, const char* component, const char* file,
                          std::uint32_t line) noexcept;

/// Reports the check whose source text is given.
QZTRQU_API void notificationAction(const char* level, const char* component, const char* file,
                                   std::uint32_t line, const char* checkText) noexcept;

/// Does what is configured to follow a report of this level.
QZTRQU_API void continuationAction(const char* level) noexcept;

}  // namespace nQZTRQ100
