// Talking to a network device's own system, through the framework.
#pragma once

#include <string>
#include <vector>

#include "expkit/com/HResultException.h"
#include "expkit/framework/FrameworkHandle.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

using tFramework = expkit::FrameworkHandle<PropertyBagHandle>;

namespace nDeviceQueries {

/// The bags of the items of the system at `address`, with kDeviceUnreachable when it has none.
std::vector<PropertyBagHandle> getNonEmptyList(const tFramework& framework, const std::wstring& address,
                                               tStatus2& status);

/// Runs the second try at a system that refused the first. If the system does not know the other name either,
/// the refusal is what the caller needs to hear of.
template <class Call>
auto retryAfterRefusal(Call&& call, RaiseSite site = std::source_location::current()) {
    try {
        return call();
    } catch (const expkit::HResultException& failure) {
        if (failure.getHResult() == QVSYS_E_URI_INVALID) throw expkit::UriUnauthorizedException(site);
        throw;
    }
}

/// The text between the first "//" and the next slash. Throws when there is no such text.
std::wstring getHostFromResourceString(const std::wstring& resource);

/// Has the system that `bag` gives the address of check the requested values and, unless `validateOnly`, take
/// them. `changed` gains the system's answer; after a validation, `handled` gains the settable tags.
void validateNetworkLinkProperties(const tFramework& framework, const PropertyBagHandle& bag,
                                   const TagVector& request, bool validateOnly, TagSet& handled,
                                   std::wstring& message, bool& changed, tStatus2& status);

void applyNetworkLinkProperties(const tFramework& framework, const PropertyBagHandle& bag,
                                const TagVector& request, bool& changed, tStatus2& status);

}  // namespace nDeviceQueries

}  // namespace nQZMorwen100
