// An input iterator over a tag enumerator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "expkit/Types.h"
#include "expkit/com/ComPtr.h"
#include "qzcfghub/IqvSysEnum.h"

namespace expkit {

/// A failure of the enumerator is thrown, never taken for the end of the list.
class TagIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::uint32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::uint32_t*;
    using reference = std::uint32_t;

    /// The end of every list.
    TagIterator() = default;

    /// `enumerator` may be null, for an empty list.
    explicit TagIterator(ComPtr<IqvSysEnumPropertyTag> enumerator);

    /// The copy advances on its own.
    TagIterator(const TagIterator& other);
    TagIterator(TagIterator&&) noexcept = default;
    TagIterator& operator=(TagIterator&&) noexcept = default;

    std::uint32_t operator*() const noexcept { return tag_; }
    TagIterator& operator++();
    bool operator==(const TagIterator& other) const noexcept;

private:
    ComPtr<IqvSysEnumPropertyTag> source_;
    ComPtr<IqvSysEnumPropertyTag> current_;
    bool atEnd_ = true;
    std::uint32_t tag_ = 0;
};

std::size_t countTags(TagIterator first, const TagIterator& last);
void copyTags(TagIterator first, const TagIterator& last, TagVector& tags);
TagVector collectTags(TagIterator first, const TagIterator& last);

}  // namespace expkit
