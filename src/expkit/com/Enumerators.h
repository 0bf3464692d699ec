// The enumerators in which item names and property tags leave the module. Each owns its list. One that cannot
// be allocated is thrown as the plain HRESULT E_OUTOFMEMORY.
#pragma once

#include <vector>

#include "expkit/Types.h"
#include "expkit/com/CQZComEnumOnSTL.h"
#include "qzcfghub/IqvSysEnum.h"

namespace expkit {

class CqvSysEnumItemNamesSTL : public CQZComEnumOnSTL<IqvSysEnumStringList> {
public:
    /// Yields the names in the order given.
    static ComPtr<IqvSysEnumStringList> create(std::vector<ItemId> names);
    /// Yields nothing until it is filled: for names that must reach the framework once they have been taken.
    static ComPtr<CqvSysEnumItemNamesSTL> createEmpty();

    /// Once, before it is handed out.
    void fill(std::vector<ItemId> names) noexcept { names_ = std::move(names); }

protected:
    explicit CqvSysEnumItemNamesSTL(std::vector<ItemId> names) noexcept;

private:
    std::vector<ItemId> names_;
};

class CqvSysEnumPropertyTagsSTL : public CQZComEnumOnSTL<IqvSysEnumPropertyTag> {
public:
    static ComPtr<IqvSysEnumPropertyTag> create(const TagSet& tags);

    /// For tags that are already distinct and ascending.
    static ComPtr<IqvSysEnumPropertyTag> createFromSorted(TagVector tags);

protected:
    explicit CqvSysEnumPropertyTagsSTL(TagVector tags) noexcept;

private:
    TagVector tags_;
};

}  // namespace expkit
