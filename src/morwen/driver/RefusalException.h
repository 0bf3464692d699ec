// A refusal that the module words itself, where no driver status says what is wrong.
#pragma once

#include <source_location>
#include <string>
#include <utility>

#include "expkit/com/HResultException.h"

namespace nQZMorwen100 {

/// The expert hands its text to the framework along with its HRESULT.
class RefusalException : public expkit::HResultException {
public:
    RefusalException(HRESULT result, std::wstring text, RaiseSite site = std::source_location::current())
        // NOLINTNEXTLINE(bugprone-throw-keyword-missing): this builds the base, not a second exception.
        : HResultException(result, site), text_(std::move(text)) {}

    const std::wstring& text() const noexcept { return text_; }

private:
    std::wstring text_;
};

}  // namespace nQZMorwen100
