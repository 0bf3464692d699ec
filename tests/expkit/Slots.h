// Calls and objects that go by slot number alone, as a caller without our headers would. A test written with
// them names each slot and each interface identifier itself, so a method or an identifier that moves in one
// of our headers fails it, where a call through the header would move along with it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "qz/cpx/Guid.h"

namespace expkit::test {

/// Calls slot `slot` of the interface `object` with `arguments`, taken as they are given.
template <class Result = HRESULT, class... Arguments>
Result callSlot(void* object, std::size_t slot, Arguments... arguments) {
    using Method = Result(STDMETHODCALLTYPE*)(void*, Arguments...);
    const Method* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    return table[slot](object, arguments...);
}

/// An interface identifier as written out, with its braces.
inline GUID iid(std::wstring_view text) {
    return qz::cpx::Guid::fromString(text);
}

/// What slot 0 of `object` answers for `identifier`, or null. Keeps no reference.
inline void* queryBySlot(void* object, std::wstring_view identifier) {
    const GUID guid = iid(identifier);
    void* found = nullptr;
    if (callSlot(object, 0, &guid, &found) == S_OK) callSlot<ULONG>(found, 2);
    return found;
}

/// A COM object whose tables are written out slot by slot. `Self` derives from it and holds a Position for
/// each of its interfaces: `identity()` gives the one that IID_IUnknown reaches, and `find(iid)` the one that
/// any other identifier reaches, or null. A slot that no entry fills answers E_NOTIMPL. The object starts
/// with one reference, which its creator holds, and is deleted with its last.
template <class Self>
class SlotObject {
public:
    /// The slots of one interface, behind the two words that a virtual table of this ABI begins with. The
    /// undefined-behaviour sanitizer checks each call against `dynamicType`, which is the interface whose
    /// slots the table holds. Slots 0 to 2 are those of IUnknown.
    class Table {
    public:
        Table(std::size_t size, const std::type_info& dynamicType) : words_(kPrefix + size, word(&unfilled)) {
            words_[0] = 0;  // Each interface passes for a whole object of its own type.
            words_[1] = reinterpret_cast<std::uintptr_t>(&dynamicType);
            words_[kPrefix] = word(&query);
            words_[kPrefix + 1] = word(&addRef);
            words_[kPrefix + 2] = word(&release);
        }

        /// Slot `kSlot` calls `self.called(kSlot, arguments...)`.
        template <std::size_t kSlot, class... Arguments>
        Table pass() && {
            words_.at(kPrefix + kSlot) = word(&passOn<kSlot, Arguments...>);
            return std::move(*this);
        }

        /// Slot `kSlot` calls `(self.*kMethod)(arguments...)`.
        template <std::size_t kSlot, auto kMethod>
        Table put() && {
            words_.at(kPrefix + kSlot) = word(&Thunk<kMethod>::call);
            return std::move(*this);
        }

        const std::uintptr_t* slots() const noexcept { return words_.data() + kPrefix; }

    private:
        static constexpr std::size_t kPrefix = 2;

        static std::uintptr_t word(auto* function) noexcept {
            return reinterpret_cast<std::uintptr_t>(function);
        }

        std::vector<std::uintptr_t> words_;
    };

    /// Where a caller finds one interface of the object.
    struct Position {
        const std::uintptr_t* table;
        Self* self;
    };

protected:
    SlotObject() = default;
    ~SlotObject() = default;

private:
    template <auto kMethod>
    struct Thunk;

    template <class Result, class... Arguments, Result (Self::*kMethod)(Arguments...)>
    struct Thunk<kMethod> {
        static Result STDMETHODCALLTYPE call(Position* at, Arguments... arguments) {
            return (at->self->*kMethod)(arguments...);
        }
    };

    template <std::size_t kSlot, class... Arguments>
    static HRESULT STDMETHODCALLTYPE passOn(Position* at, Arguments... arguments) {
        return at->self->called(kSlot, arguments...);
    }

    static HRESULT STDMETHODCALLTYPE query(Position* at, const IID& iid, void** object) {
        if (!object) return E_POINTER;
        *object = iid == IID_IUnknown ? at->self->identity() : at->self->find(iid);
        if (!*object) return E_NOINTERFACE;
        addRef(at);
        return S_OK;
    }

    static ULONG STDMETHODCALLTYPE addRef(Position* at) { return ++at->self->references_; }

    static ULONG STDMETHODCALLTYPE release(Position* at) {
        const ULONG remaining = --at->self->references_;
        if (remaining == 0) delete at->self;
        return remaining;
    }

    static HRESULT STDMETHODCALLTYPE unfilled() { return E_NOTIMPL; }

    std::atomic<ULONG> references_{1};
};

/// Holds the creator's reference on a SlotObject.
template <class Self>
class SlotPtr {
public:
    template <class... Arguments>
    explicit SlotPtr(Arguments&&... arguments) : self_(new Self(std::forward<Arguments>(arguments)...)) {}
    SlotPtr(const SlotPtr&) = delete;
    SlotPtr& operator=(const SlotPtr&) = delete;
    ~SlotPtr() { callSlot<ULONG>(self_->identity(), 2); }

    Self* operator->() const noexcept { return self_; }
    Self& operator*() const noexcept { return *self_; }

private:
    Self* self_;
};

}  // namespace expkit::test
