// An enumerator over a vector that it borrows, and that never changes. It takes no lock: one thread uses it
// at a time, and its clones keep positions of their own.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "expkit/com/BStr.h"
#include "expkit/com/Barrier.h"
#include "expkit/com/CQZComObject.h"

namespace expkit {

/// How an enumerator keeps an element, hands out a copy of it, and takes that copy back.
template <class Element>
struct EnumElement;

template <>
struct EnumElement<ULONG> {
    using Stored = std::uint32_t;
    static HRESULT deliver(Stored tag, ULONG& copy) noexcept {
        copy = tag;
        return S_OK;
    }
    static void withdraw(ULONG& /*copy*/) noexcept {}
};

template <>
struct EnumElement<BSTR> {
    using Stored = std::wstring;
    static HRESULT deliver(const Stored& text, BSTR& copy) noexcept { return copyToBSTR(text, &copy); }
    static void withdraw(BSTR& copy) noexcept { SysFreeString(std::exchange(copy, nullptr)); }
};

/// The walk over the container.
template <class Interface>
class IQZEnumOnSTLImpl : public Interface {
public:
    using Element = typename Interface::Element;
    using Container = std::vector<typename EnumElement<Element>::Stored>;

    /// A call that fails delivers nothing, but the position stays at the element that failed.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, Element* elements, ULONG* fetched) noexcept override {
        if (fetched) *fetched = 0;
        if (!elements || (count != 1 && !fetched)) return E_POINTER;
        if (!container_) return E_FAIL;

        ULONG delivered = 0;
        for (; delivered < count && position_ < container_->size(); ++delivered, ++position_) {
            const HRESULT result =
                EnumElement<Element>::deliver((*container_)[position_], elements[delivered]);
            if (FAILED(result)) {
                std::ranges::for_each(std::span(elements, delivered), EnumElement<Element>::withdraw);
                return result;
            }
        }
        if (fetched) *fetched = delivered;
        return delivered < count ? S_FALSE : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override {
        const std::size_t left = container_ ? container_->size() - position_ : 0;
        position_ += std::min<std::size_t>(count, left);
        return count > left ? S_FALSE : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reset() noexcept override {
        position_ = 0;
        return container_ ? S_OK : E_FAIL;
    }

protected:
    const Container* container_ = nullptr;
    std::size_t position_ = 0;
};

template <class Interface>
class CQZComEnumOnSTL : public IQZEnumOnSTLImpl<Interface>, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<Interface>;
    using typename IQZEnumOnSTLImpl<Interface>::Container;

    /// `owner` keeps the container alive. It is null when the container is a part of this very object.
    HRESULT Init(IUnknown* owner, const Container& container) noexcept {
        owner_ = ComPtr(owner);
        this->container_ = &container;
        this->position_ = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(Interface** clone) noexcept override {
        if (!clone) return E_POINTER;
        *clone = nullptr;
        return barrier([&] {
            auto copy = makeComObject<CQZComEnumOnSTL>();
            copy->owner_ = owner_ ? owner_ : ComPtr<IUnknown>(this);
            copy->container_ = this->container_;
            copy->position_ = this->position_;
            *clone = copy.detach();
            return S_OK;
        });
    }

private:
    ComPtr<IUnknown> owner_;
};

}  // namespace expkit
