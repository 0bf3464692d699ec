#include "expkit/com/Enumerators.h"

#include <utility>

namespace expkit {

CqvSysEnumItemNamesSTL::CqvSysEnumItemNamesSTL(std::vector<ItemId> names) noexcept
    : names_(std::move(names)) {
    Init(nullptr, names_);
}

ComPtr<IqvSysEnumStringList> CqvSysEnumItemNamesSTL::create(std::vector<ItemId> names) {
    return makeComObject<CqvSysEnumItemNamesSTL>(std::move(names));
}

ComPtr<CqvSysEnumItemNamesSTL> CqvSysEnumItemNamesSTL::createEmpty() {
    return makeComObject<CqvSysEnumItemNamesSTL>(std::vector<ItemId>{});
}

CqvSysEnumPropertyTagsSTL::CqvSysEnumPropertyTagsSTL(TagVector tags) noexcept : tags_(std::move(tags)) {
    Init(nullptr, tags_);
}

ComPtr<IqvSysEnumPropertyTag> CqvSysEnumPropertyTagsSTL::create(const TagSet& tags) {
    return createFromSorted(TagVector(tags.begin(), tags.end()));
}

ComPtr<IqvSysEnumPropertyTag> CqvSysEnumPropertyTagsSTL::createFromSorted(TagVector tags) {
    return makeComObject<CqvSysEnumPropertyTagsSTL>(std::move(tags));
}

}  // namespace expkit
