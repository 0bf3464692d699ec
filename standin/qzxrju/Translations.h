// One text in each of the driver's six languages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "qzxrju/iStringResource.h"

namespace standin {

using Language = nQZKVQA100::tStatusStringLanguage;

struct Translations {
    std::int32_t number;
    std::array<const wchar_t*, 6> texts;  ///< In the order of Language.

    /// English for an unknown language.
    constexpr const wchar_t* in(Language language) const noexcept {
        const auto index = static_cast<std::size_t>(language);
        return texts[index < texts.size() ? index : 0];
    }
};

/// Null when the table lacks the number.
constexpr const wchar_t* lookUp(std::span<const Translations> table, std::int32_t number,
                                Language language) noexcept {
    for (const Translations& entry : table) {
        if (entry.number == number) return entry.in(language);
    }
    return nullptr;
}

}  // namespace standin
