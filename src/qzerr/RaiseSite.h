// The place that an error is attributed to.
#pragma once

#include <cstdint>
#include <source_location>

namespace qzerr {

inline constexpr const char* kComponent = "talmoc";

/// Callers can read a site back from an error's payload. The sites that they rely on are named constants
/// with a fixed source name and line; every other one comes from a default argument,
/// `RaiseSite site = std::source_location::current()`.
struct RaiseSite {
    constexpr RaiseSite(const char* sourceFile, std::uint32_t sourceLine,
                        const char* componentName = kComponent) noexcept
        : file(sourceFile), line(sourceLine), component(componentName) {}

    constexpr RaiseSite(const std::source_location& here) noexcept
        : RaiseSite(here.file_name(), here.line()) {}

    const char* file;
    std::uint32_t line;
    const char* component;  ///< May be null.
};

/// Stands in for a site that is not known.
inline constexpr RaiseSite kNowhere{"", 0, ""};

}  // namespace qzerr
