#include "expkit/com/HResultException.h"

#include "qz/cpx/Utf8.h"

namespace expkit {

HResultException::HResultException(HRESULT result, RaiseSite site, std::wstring_view description)
    : description_(qz::cpx::wideToUtf8String(description)) {
    qzerr::setErrorCodeAndLocation(status_, result, site);
}

const char* HResultException::getStatusJson() const noexcept {
    return status_.json ? status_.json : "";
}

}  // namespace expkit
