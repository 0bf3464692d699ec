// The tags that an item offers, by the mode in which it offers them.
#pragma once

#include <cstdint>
#include <map>

#include "expkit/Types.h"

namespace expkit {

enum class Mode : std::uint32_t {
    kNotOffered = 0,
    kStatic = 1,   ///< Read when the item refreshes.
    kDynamic = 2,  ///< Read again each time it is requested.
};

constexpr Mode staticIf(bool offered) noexcept {
    return offered ? Mode::kStatic : Mode::kNotOffered;
}

constexpr Mode dynamicIf(bool offered) noexcept {
    return offered ? Mode::kDynamic : Mode::kNotOffered;
}

class TagKindMap {
public:
    void appendTag(Mode mode, std::uint32_t tag);

    /// The lowest mode under which exactly this tag is registered.
    Mode modeOf(std::uint32_t tag) const noexcept;

    void collectTags(Mode mode, TagSet& tags) const;

    /// Forgets the tags, and keeps their memory for the next registration.
    void clear() noexcept;

private:
    std::map<Mode, TagVector> tags_;
};

}  // namespace expkit
