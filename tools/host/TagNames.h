// The names of the property tags, which the build takes from the module's catalogue: "SerialNumber" for a
// single value, and "Leds.count", "Leds[].state" or "Addresses[]" for a list.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

struct TagName {
    std::uint32_t tag;
    std::string_view name;
};

/// In the order of the catalogue.
inline constexpr std::array kTagNames{
#include "TagNames.inc"
};

/// The bits of a tag that hold the position in a list.
inline constexpr std::uint32_t kIndexBits = 0xFFF;

/// A name that the catalogue lacks does not compile.
consteval std::uint32_t tag(std::string_view name) {
    for (const TagName& entry : kTagNames) {
        if (entry.name == name) return entry.tag;
    }
    throw std::invalid_argument("no such tag");
}

/// The end of `kTagNames` for a tag that the catalogue lacks.
inline auto entryFor(std::uint32_t tag) {
    return std::ranges::find(kTagNames, tag & ~kIndexBits, &TagName::tag);
}

/// With the position filled in: "Leds[1].state".
inline std::string nameOfTag(std::uint32_t tag) {
    const auto* const entry = entryFor(tag);
    if (entry == kTagNames.end()) return "?";
    std::string name(entry->name);
    const auto bracket = name.find(']');
    return bracket == std::string::npos ? name : name.insert(bracket, std::to_string(tag & kIndexBits));
}

}  // namespace host
