#include "expkit/propbag/TagKindMap.h"

#include <algorithm>

namespace expkit {

void TagKindMap::appendTag(Mode mode, std::uint32_t tag) {
    tags_[mode].push_back(tag);
}

Mode TagKindMap::modeOf(std::uint32_t tag) const noexcept {
    for (const auto& [mode, tags] : tags_) {
        if (std::ranges::find(tags, tag) != tags.end()) return mode;
    }
    return Mode::kNotOffered;
}

void TagKindMap::collectTags(Mode mode, TagSet& tags) const {
    const auto found = tags_.find(mode);
    if (found != tags_.end()) tags.insert(found->second.begin(), found->second.end());
}

void TagKindMap::clear() noexcept {
    for (auto& [mode, tags] : tags_) tags.clear();
}

}  // namespace expkit
