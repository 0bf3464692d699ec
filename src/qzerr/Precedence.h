// The one rule by which every kind of status takes a new code: the worse one wins, and of two that are
// equally bad, the first. A negative code is an error, a positive one a warning, and zero is success.
#pragma once

#include <cstdint>

namespace qzerr {

/// Whether `code` takes the place of `held`.
constexpr bool supersedes(std::int32_t code, std::int32_t held) noexcept {
    return (held == 0 && code != 0) || (held > 0 && code < 0);
}

}  // namespace qzerr
