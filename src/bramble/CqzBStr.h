// The owner of one BSTR, the string of the COM interfaces.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "qz/cpx/StringBase.h"

/// A copy holds the text up to its first NUL, and a copy of null is null. A copy that cannot be allocated
/// throws std::bad_alloc, so null never stands for a lost text.
class CqzBStr {
public:
    CqzBStr() = default;
    explicit CqzBStr(const wchar_t* text);

    /// Takes the string over as it is if `attach` is set, else copies it.
    CqzBStr(BSTR text, bool attach) : text_(attach ? text : CqzBStr(text).detach()) {}

    CqzBStr(const CqzBStr& other) : CqzBStr(other.text_) {}
    CqzBStr(CqzBStr&& other) noexcept : text_(other.detach()) {}
    ~CqzBStr() { reset(); }

    CqzBStr& operator=(CqzBStr other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }

    BSTR get() const noexcept { return text_; }
    std::uint32_t length() const noexcept { return text_ ? SysStringLen(text_) : 0; }

    /// All `length()` characters; empty for null.
    std::wstring_view view() const noexcept { return {text_ ? text_ : L"", length()}; }

    explicit operator qz::cpx::StringBase() const { return qz::cpx::StringBase::fromBStr(text_); }

    /// Hands the string to the caller, who must free it.
    [[nodiscard]] BSTR detach() noexcept { return std::exchange(text_, nullptr); }

    /// Frees what was held, and gives the address for a call that returns a string through a pointer.
    BSTR* out() noexcept {
        reset();
        return &text_;
    }

private:
    void reset() noexcept {
        if (text_) SysFreeString(detach());
    }

    BSTR text_ = nullptr;
};
