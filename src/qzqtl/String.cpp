#include "qzqtl/String.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "qzerr/Json.h"
#include "qzvosk/StatusCodes.h"

namespace qzqtl {
namespace {

constexpr std::size_t kFirstCapacity = 127;

void reportMemoryFull(qzerr::Status& status,
                      qzerr::RaiseSite site = std::source_location::current()) noexcept {
    if (!status.setCode(nQZMorwen100::nQZVOSK000::kStatusMemoryFull)) return;
    char* end =
        qzerr::jsonAppendString(status.insertionPoint(), qzerr::kErrorConstantKey, "qzvoskerr_memoryFull");
    qzerr::JsonCursor cursor{end, &qzerr::Status::growDoubling, &status};
    qzerr::addSourceLocation(cursor, site);
}

}  // namespace

template <typename Char>
void BasicString<Char>::resize(std::size_t length, qzerr::Status& status) noexcept {
    if (status.isFatal() || length == length_) return;
    if (length > capacity_ && !grow(length)) {
        reportMemoryFull(status);
        return;
    }
    std::fill(data() + std::min(length, length_), data() + length + 1, Char{});
    length_ = length;
}

template <typename Char>
bool BasicString<Char>::grow(std::size_t length) noexcept {
    if (length == std::numeric_limits<std::size_t>::max()) return false;  // No room to count the NUL.
    const std::size_t capacity = std::max({kFirstCapacity, length, capacity_ + capacity_ / 2});
    auto characters = qzerr::allocateBuffer<Char>(capacity + 1);
    if (!characters) return false;
    std::ranges::copy(view(), characters.get());
    characters_ = std::move(characters);
    capacity_ = capacity;
    return true;
}

template class BasicString<char>;
template class BasicString<wchar_t>;

}  // namespace qzqtl
