// One declaration of each shape.
#pragma once

#include <cstdint>
#include <string>

#include "expkit/propbag/Tag.h"

namespace expkit {

struct Cable {
    std::uint32_t number = 0;
    std::wstring name;

    friend bool operator==(const Cable&, const Cable&) = default;
};

inline constexpr Tag<std::uint32_t> kNumber{0x1000};
inline constexpr Tag<std::wstring> kName{0x2000};
inline constexpr ListTag kLevels{Tag<std::uint32_t>{0x3000}, Elements<double>{0x4000}};
inline constexpr ListTag kCables{Tag<std::int32_t>{0x5000}, Field{0x7000, &Cable::number},
                                 Field{0x6000, &Cable::name, FieldUse::kOptional}};

}  // namespace expkit
