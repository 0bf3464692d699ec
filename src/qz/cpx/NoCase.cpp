#include "qz/cpx/NoCase.h"

#include "qz/cpx/CaseFolding.h"

namespace qz::cpx {
namespace {

/// Walks the folded form of a text one code unit at a time, without building it.
class FoldedCursor {
public:
    explicit FoldedCursor(std::wstring_view text) noexcept : rest_(text) { load(); }

    bool atEnd() const noexcept { return rest_.empty(); }
    wchar_t unit() const noexcept { return folding_.units[index_]; }
    bool isPastFirstCharacter() const noexcept { return isPastFirstCharacter_; }

    void advance() noexcept {
        if (++index_ < folding_.length) return;
        rest_.remove_prefix(1);
        isPastFirstCharacter_ = true;
        load();
    }

private:
    void load() noexcept {
        if (!atEnd()) folding_ = foldCase(rest_.front());
        index_ = 0;
    }

    std::wstring_view rest_;  ///< Starts with the character that folding_ belongs to.
    Folding folding_{};
    std::size_t index_ = 0;
    bool isPastFirstCharacter_ = false;
};

void skipCommonPrefix(FoldedCursor& a, FoldedCursor& b) noexcept {
    while (!a.atEnd() && !b.atEnd() && a.unit() == b.unit()) {
        a.advance();
        b.advance();
    }
}

}  // namespace

int compareNoCase(std::wstring_view a, std::wstring_view b) noexcept {
    FoldedCursor left(a);
    FoldedCursor right(b);
    skipCommonPrefix(left, right);

    if (left.atEnd()) return right.atEnd() ? 0 : -1;
    if (right.atEnd()) return 1;
    return left.unit() < right.unit() ? -1 : 1;
}

std::ptrdiff_t findNoCase(std::wstring_view text, std::wstring_view pattern, std::size_t start) noexcept {
    for (std::size_t position = start; position < text.size(); ++position) {
        FoldedCursor candidate(text.substr(position));
        FoldedCursor wanted(pattern);
        skipCommonPrefix(candidate, wanted);
        if (wanted.atEnd() && candidate.isPastFirstCharacter()) return static_cast<std::ptrdiff_t>(position);
    }
    return -1;
}

}  // namespace qz::cpx
