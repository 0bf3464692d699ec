// A failed call on an object of the storage runtime, with what the object had to say about it.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace nQZMorwen100 {

/// `what` is the name of the call.
class CqvsException : public std::runtime_error {
public:
    /// Empty unless the object offers error information for the interface.
    struct tDetails {
        std::wstring description;
        GUID guid{};
        DWORD helpContext = 0;
        std::wstring helpFile;
        std::wstring source;
    };

    CqvsException(std::string_view call, IUnknown* object, const IID& iid, HRESULT result);

    HRESULT getHResult() const noexcept { return result_; }
    const tDetails& getDetails() const noexcept { return details_; }

private:
    HRESULT result_;
    tDetails details_;
};

}  // namespace nQZMorwen100
