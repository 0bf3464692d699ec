#include "qzzelku/tSSVersion.h"

#include <cstdio>

tSSVersion::Text tSSVersion::toString() const noexcept {
    constexpr std::array kPhases{'d', 'a', 'b', 'f'};
    Text text{};
    std::snprintf(text.data(), text.size(), "%u.%u.%u%c%u", word >> 24, (word >> 20) & 0xF,
                  (word >> 16) & 0xF, kPhases[(word >> 14) & 0x3], word & 0x3FFF);
    return text;
}
