// What a call of the expert came to.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "standin/com/Failure.h"

namespace host {

struct Reply {
    HRESULT code = E_FAIL;
    std::wstring text = {};  ///< The expert's wording of an error or a warning, if it has one.

    bool succeeded() const noexcept { return SUCCEEDED(code); }
};

template <class T>
struct Answer : Reply {
    T value{};

    /// The value of a call that has to succeed.
    T orThrow() && {
        standin::com::check(code, "the expert's call");
        return std::move(value);
    }
};

}  // namespace host
