#include "vamolinkname/LinkName.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "qzvosk/StatusCodes.h"

namespace vamolinkname {
namespace {

using nQZMorwen100::nQZVOSK000::kStatusInvalidParameter;

constexpr std::size_t kLinkNameLength = std::string_view("vamo:01:00:00").size();

}  // namespace

void makeLinkName(std::uint8_t a, std::uint8_t b, std::uint8_t c, qzqtl::String* name,
                  qzerr::Status& status) noexcept {
    if (!name) {
        qzerr::setErrorCodeAndLocation(status, kStatusInvalidParameter);
        return;
    }
    name->resize(kLinkNameLength, status);
    if (status.isFatal()) return;
    std::snprintf(name->data(), kLinkNameLength + 1, "vamo:%02X:%02X:%02X", a, b, c);
}

void makeLinkNameW(std::uint8_t a, std::uint8_t b, std::uint8_t c, qzqtl::WString* name,
                   qzerr::Status& status) noexcept {
    if (!name) {
        qzerr::setErrorCodeAndLocation(status, kStatusInvalidParameter);
        return;
    }
    qzqtl::String narrow;
    makeLinkName(a, b, c, &narrow, status);
    name->resize(kLinkNameLength, status);
    if (status.isFatal()) return;
    std::ranges::copy(narrow.view(), name->data());
}

}  // namespace vamolinkname
