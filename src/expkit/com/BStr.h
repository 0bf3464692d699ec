// Texts on their way out of the module and into it.
#pragma once

#include <windows.h>

#include <string>

#include "bramble/CqzBStr.h"

namespace expkit {

/// Stores a new BSTR that the caller owns. An empty text gives an empty BSTR, not a null one; whatever
/// follows an embedded NUL is lost.
inline HRESULT copyToBSTR(const std::wstring& text, BSTR* copy) noexcept {
    if (!copy) return E_POINTER;
    *copy = SysAllocString(text.c_str());
    return *copy ? S_OK : E_OUTOFMEMORY;
}

/// The text up to its first NUL; empty for null.
inline std::wstring toWString(const CqzBStr& text) {
    return text.get() ? text.get() : L"";
}

}  // namespace expkit
