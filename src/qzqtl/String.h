// Strings that report a lack of memory into a status where the standard ones would throw. A growing
// operation does nothing when its status already holds an error, and leaves the string as it was if it fails.
#pragma once

#include <cstddef>
#include <string_view>

#include "qzerr/PlatformBuffer.h"
#include "qzerr/Status.h"

namespace qzqtl {

template <typename Char>
class BasicString {
public:
    BasicString() = default;
    BasicString(const BasicString&) = delete;
    BasicString& operator=(const BasicString&) = delete;

    /// NUL-terminated; null until the string first grows.
    Char* data() noexcept { return characters_.get(); }

    std::basic_string_view<Char> view() const noexcept { return {characters_.get(), length_}; }

    /// In characters, without the NUL.
    std::size_t capacity() const noexcept { return capacity_; }

    /// Cuts the string, or fills it up with zero characters.
    void resize(std::size_t length, qzerr::Status& status) noexcept;

private:
    bool grow(std::size_t length) noexcept;

    qzerr::PlatformBuffer<Char> characters_;
    std::size_t capacity_ = 0;
    std::size_t length_ = 0;
};

extern template class BasicString<char>;
extern template class BasicString<wchar_t>;

using String = BasicString<char>;
using WString = BasicString<wchar_t>;

}  // namespace qzqtl
