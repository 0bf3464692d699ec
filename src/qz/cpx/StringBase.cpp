#include "qz/cpx/StringBase.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "qz/cpx/SafeInteger.h"
#include "qz/cpx/TaskMemory.h"

namespace qz::cpx {
namespace {

constexpr std::uint32_t kMaxCapacity = UINT32_MAX / sizeof(wchar_t) - 1;

std::uint32_t blockSize(std::uint32_t capacity) {
    return SafeInteger::sum(capacity, 1).multiplyBy(sizeof(wchar_t)).value();
}

std::wstring_view viewOf(const wchar_t* text) noexcept {
    return text ? text : L"";
}

}  // namespace

StringBase::StringBase(const wchar_t* text) : StringBase(viewOf(text)) {}

StringBase::StringBase(std::wstring_view text) {
    const std::uint32_t count = numericCast(text.size());
    adopt(coTaskMemAlloc(blockSize(count)), count, count);
    std::ranges::copy(text, begin_);
}

StringBase& StringBase::operator=(const StringBase& other) {
    if (this != &other) assign(other.c_str(), other.length());
    return *this;
}

StringBase& StringBase::operator=(StringBase&& other) noexcept {
    StringBase(std::move(other)).swap(*this);
    return *this;
}

void StringBase::assign(const wchar_t* text, std::uint32_t count) {
    if (!text) count = 0;
    if (text == begin_ && count == length()) return;

    if (!begin_ || count > capacity() || 2 * count < capacity()) {
        // The old block outlives the copy, since the text may lie in it.
        *this = StringBase(std::wstring_view(text, count));
    } else {
        std::wstring::traits_type::move(begin_, text, count);
        setLength(count);
    }
}

void StringBase::assign(const wchar_t* text) {
    assign(text, numericCast(viewOf(text).size()));
}

void StringBase::append(std::uint32_t count, wchar_t character) {
    if (count == 0) return;

    const std::uint32_t total = SafeInteger::sum(length(), count).value();
    reserve(total);
    std::fill_n(end_, count, character);
    setLength(total);
}

void StringBase::append(const wchar_t* text) {
    const std::uint32_t count = numericCast(viewOf(text).size());
    if (count == 0) return;

    // Growing may move the block, and with it a text that lies inside.
    const bool isOwn = std::greater_equal<>()(text, begin_) && std::less<>()(text, end_);
    const std::ptrdiff_t offset = isOwn ? text - begin_ : 0;

    const std::uint32_t total = SafeInteger::sum(length(), count).value();
    reserve(total);
    std::copy_n(isOwn ? begin_ + offset : text, count, end_);
    setLength(total);
}

void StringBase::free() noexcept {
    coTaskMemFree(begin_);
    begin_ = end_ = capacityEnd_ = nullptr;
}

void StringBase::swap(StringBase& other) noexcept {
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
    std::swap(capacityEnd_, other.capacityEnd_);
}

/// Room to spare makes repeated appends cheap, but is not worth failing for.
void StringBase::reserve(std::uint32_t needed) {
    if (needed <= capacity()) return;

    const std::uint32_t kept = length();
    void* roomy = needed <= kMaxCapacity / 2 ? CoTaskMemRealloc(begin_, blockSize(2 * needed)) : nullptr;
    if (roomy) {
        adopt(roomy, 2 * needed, kept);
    } else {
        adopt(coTaskMemRealloc(begin_, blockSize(needed)), needed, kept);
    }
}

void StringBase::adopt(void* block, std::uint32_t newCapacity, std::uint32_t newLength) noexcept {
    begin_ = static_cast<wchar_t*>(block);
    capacityEnd_ = begin_ + newCapacity;
    setLength(newLength);
}

void StringBase::setLength(std::uint32_t newLength) noexcept {
    end_ = begin_ + newLength;
    *end_ = L'\0';
}

}  // namespace qz::cpx
