// The platform's plain status code: negative is an error, positive a warning.
#pragma once

#include <cstdint>

constexpr bool zelkStatusIsNonfatal(std::int32_t status) noexcept {
    return status >= 0;
}
