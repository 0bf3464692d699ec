// The platform's event log, where packages record their phases and their failures.
#pragma once

#include <cstdint>

#include "Linkage.h"

/// Runs one phase of a package's life, and returns a status.
using tPackageEntry = std::int32_t (*)(std::uint32_t phase) noexcept;

extern "C" {

QZZELKU_API void pkgModulePackageEventLog(std::uint32_t phase, const char* module, const char* version,
                                          const char* entryName, tPackageEntry entry) noexcept;

[[gnu::format(printf, 5, 6)]] QZZELKU_API void _zelkLogEvent(const char* source, const char* file,
                                                             std::uint32_t line, std::uint32_t level,
                                                             const char* format, ...) noexcept;
}
