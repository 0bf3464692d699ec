// The process's trace. Each thread puts a line together for itself, and endl sends it.
#pragma once

#include <cstdint>

#include "Linkage.h"

namespace nQZTRQ100 {

class tTrace {
public:
    QZTRQU_API static tTrace& getInstance() noexcept;

    QZTRQU_API tTrace& putPrefix(const char* component, const char* file, std::uint32_t line, char mark,
                                 std::uint32_t traceType) noexcept;
    [[gnu::format(printf, 2, 3)]] QZTRQU_API tTrace& putf(const char* format, ...) noexcept;
    QZTRQU_API void endl() noexcept;

private:
    tTrace() = default;
};

}  // namespace nQZTRQ100
