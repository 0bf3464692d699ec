// A failed HRESULT as an exception.
#pragma once

#include <windows.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace standin::com {

/// As in "0x80004005".
inline std::string toHex(ULONG number) {
    std::array<char, sizeof "0x00000000"> text{};
    std::snprintf(text.data(), text.size(), "0x%08X", static_cast<unsigned>(number));
    return text.data();
}

class Failure : public std::runtime_error {
public:
    Failure(HRESULT code, const std::string& action)
        : std::runtime_error(action + " failed with " + toHex(static_cast<ULONG>(code))), code_(code) {}

    HRESULT code() const noexcept { return code_; }

private:
    HRESULT code_;
};

/// Passes a success code on.
inline HRESULT check(HRESULT code, const char* action) {
    if (FAILED(code)) throw Failure(code, action);
    return code;
}

}  // namespace standin::com
