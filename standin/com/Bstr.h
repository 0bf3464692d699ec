// Owns a BSTR that a call hands over.
#pragma once

#include <windows.h>

#include <new>
#include <string>
#include <utility>

namespace standin::com {

class Bstr {
public:
    Bstr() = default;
    ~Bstr() { SysFreeString(text_); }

    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    /// An output argument.
    BSTR* put() noexcept {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }

    /// Empty for a null BSTR.
    std::wstring str() const { return text_ ? std::wstring(text_, SysStringLen(text_)) : std::wstring(); }

    /// A BSTR for the caller of an interface method to own.
    [[nodiscard]] static BSTR copyOf(const std::wstring& text) {
        BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!copy) throw std::bad_alloc();
        return copy;
    }

private:
    BSTR text_ = nullptr;
};

}  // namespace standin::com
