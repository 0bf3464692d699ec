// The parts and links of an item: built, and visited, in the order in which they are listed.
#pragma once

#include <concepts>
#include <memory>

#include "morwen/driver/ItemContext.h"
#include "morwen/link/iLink.h"

namespace nQZMorwen100 {

template <class Part>
class tPartHolder {
public:
    explicit tPartHolder(const tItemSubject& subject) : part_(subject) {}

    Part& part() noexcept { return part_; }
    const Part& part() const noexcept { return part_; }

private:
    Part part_;
};

/// Which link an item gets is only known at run time.
template <std::derived_from<iLink> Link>
class tPartHolder<Link> {
public:
    explicit tPartHolder(const tItemSubject& subject) : link_(Link::create(subject)) {}

    Link& part() noexcept { return *link_; }
    const Link& part() const noexcept { return *link_; }

private:
    std::unique_ptr<Link> link_;
};

// Not a tuple, which does not say in which order it builds its elements.
template <class... Parts>
class tPartList : private tPartHolder<Parts>... {
public:
    explicit tPartList(const tItemSubject& subject) : tPartHolder<Parts>(subject)... {}

    template <class Part>
    Part& get() noexcept {
        return tPartHolder<Part>::part();
    }

    void forEach(auto&& visit) { (visit(tPartHolder<Parts>::part()), ...); }
    void forEach(auto&& visit) const { (visit(tPartHolder<Parts>::part()), ...); }
};

}  // namespace nQZMorwen100
