// A first-in, first-out list whose elements carry their own links, so that appending cannot fail.
#pragma once

namespace nQZMorwen100::nQZVOSK000 {

/// The base of a list element. One that is in no list points to itself.
struct tListLinks {
    tListLinks() = default;
    tListLinks(const tListLinks&) = delete;
    tListLinks& operator=(const tListLinks&) = delete;

    bool isLinked() const noexcept { return next != this; }

    void unlink() noexcept {
        prev->next = next;
        next->prev = prev;
        next = prev = this;
    }

    tListLinks* next = this;
    tListLinks* prev = this;
};

template <typename Element>
class tIntrusiveList {
public:
    bool empty() const noexcept { return !head_.isLinked(); }

    /// `element` must be in no list.
    void append(Element& element) noexcept {
        element.next = &head_;
        element.prev = head_.prev;
        head_.prev->next = &element;
        head_.prev = &element;
    }

    /// The list must not be empty.
    Element& takeFirst() noexcept {
        auto& first = static_cast<Element&>(*head_.next);
        first.unlink();
        return first;
    }

private:
    tListLinks head_;
};

}  // namespace nQZMorwen100::nQZVOSK000
