// The framework's enumerator, over a list of tags or of objects.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "qzcfghub/IqvSysEnum.h"
#include "standin/com/EntryPoint.h"
#include "standin/com/Object.h"

namespace standin {

template <class Interface>
class Enumerator final : public com::Object<Interface> {
    using Element = typename Interface::Element;
    static constexpr bool kHoldsObjects = std::is_same_v<Element, IUnknown*>;

public:
    using List = std::vector<std::conditional_t<kHoldsObjects, com::Ptr<IUnknown>, Element>>;

    /// Answers as a method that yields a list does: S_FALSE, and no enumerator, for an empty one.
    static HRESULT handOut(List list, Interface** enumerator) {
        if (!enumerator) return E_POINTER;
        *enumerator = list.empty() ? nullptr : com::make<Enumerator>(std::move(list), 0U).detach();
        return *enumerator ? S_OK : S_FALSE;
    }

    Enumerator(List list, std::size_t position) : list_(std::move(list)), position_(position) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Element* elements, ULONG* fetched) override {
        if (const HRESULT fault = enterCall("Next", E_FAIL)) return fault;
        if (!elements || (count != 1 && !fetched)) return E_POINTER;
        ULONG done = 0;
        for (; done < count && position_ < list_.size(); ++done, ++position_) {
            if constexpr (kHoldsObjects) {
                elements[done] = com::Ptr(list_[position_]).detach();
            } else {
                elements[done] = list_[position_];
            }
        }
        if (fetched) *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        noteCall("Skip");
        const std::size_t wanted = position_ + count;
        position_ = std::min(wanted, list_.size());
        return position_ == wanted ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Reset() override {
        noteCall("Reset");
        position_ = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(Interface** clone) override {
        return com::entryPoint("Clone", [&] {
            if (!clone) return E_POINTER;
            *clone = com::make<Enumerator>(list_, position_).detach();
            return S_OK;
        });
    }

private:
    const List list_;
    std::size_t position_;
};

}  // namespace standin
