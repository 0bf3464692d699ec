#include "expkit/propbag/TagIterator.h"

#include <utility>

#include "expkit/com/HResultException.h"

namespace expkit {
namespace {

constexpr const char* kSource = "expkit/propbag/TagIterator";
constexpr RaiseSite kCloneFailed{kSource, 36};
constexpr RaiseSite kAdvanceFailed{kSource, 52};

}  // namespace

TagIterator::TagIterator(ComPtr<IqvSysEnumPropertyTag> enumerator)
    : source_(std::move(enumerator)), current_(source_) {
    ++*this;
}

TagIterator::TagIterator(const TagIterator& other) : atEnd_(other.atEnd_), tag_(other.tag_) {
    if (atEnd_) return;
    source_ = other.source_;
    throwIfFailed(other.current_->Clone(current_.out()), kCloneFailed);
    if (!current_) throw UnexpectedException(kCloneFailed);
}

TagIterator& TagIterator::operator++() {
    ULONG tag = 0;
    const HRESULT result = current_ ? current_->Next(1, &tag, nullptr) : S_FALSE;
    throwIfFailed(result, kAdvanceFailed);
    atEnd_ = result != S_OK;
    tag_ = tag;
    return *this;
}

bool TagIterator::operator==(const TagIterator& other) const noexcept {
    if (atEnd_ || other.atEnd_) return atEnd_ == other.atEnd_;
    return isSameObject(current_.get(), other.current_.get());
}

std::size_t countTags(TagIterator first, const TagIterator& last) {
    std::size_t count = 0;
    for (; first != last; ++first) ++count;
    return count;
}

void copyTags(TagIterator first, const TagIterator& last, TagVector& tags) {
    for (; first != last; ++first) tags.push_back(*first);
}

TagVector collectTags(TagIterator first, const TagIterator& last) {
    // The enumerator may be a stranger's, whose clone need not agree with it, so it is read once and not
    // counted beforehand.
    TagVector tags;
    copyTags(std::move(first), last, tags);
    return tags;
}

}  // namespace expkit
