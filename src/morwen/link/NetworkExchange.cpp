#include "morwen/link/NetworkExchange.h"

#include <algorithm>
#include <iterator>

#include "morwen/driver/RemoteTags.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/Tags.h"
#include "morwen/link/NetworkInterfaces.h"

namespace nQZMorwen100::nDeviceQueries {

namespace {

constexpr auto kFirstAddress = std::get<0>(nTag::kAddresses.fields).tag;

/// Answers false when the system refuses the call.
bool isAccepted(auto&& call) {
    try {
        call();
        return true;
    } catch (const expkit::HResultException& failure) {
        if (failure.getHResult() != QVSYS_E_URI_UNAUTHORIZED) throw;
        return false;
    }
}

std::vector<PropertyBagHandle> findRemoteItems(const tFramework& framework, const PropertyBagHandle& bag,
                                               tStatus2& status) {
    const std::wstring address = bag.get(kFirstAddress);
    const std::wstring macAddress = bag.get(nTag::kMacAddress);
    std::vector<PropertyBagHandle> items;
    if (isAccepted([&] { items = getNonEmptyList(framework, address, status); })) return items;
    return retryAfterRefusal([&] { return getNonEmptyList(framework, macAddress, status); });
}

/// Answers the system's flag.
bool handOver(const tFramework& framework, const PropertyBagHandle& bag, const TagVector& request,
              PropertyBagHandle& remote, bool validateOnly, std::wstring& message) {
    bool changed = false;
    const auto send = [&] { framework.applyPropertyBag(remote, validateOnly, changed, message); };
    copyNetworkProperties(bag, request, remote);
    if (isAccepted(send)) return changed;

    // A system that refuses an item's full path may still take it by its host. That is no setting to write.
    remote.set(nRemoteTag::kResource, getHostFromResourceString(remote.get(nRemoteTag::kResource)));
    remote.clearModified();
    copyNetworkProperties(bag, request, remote);
    retryAfterRefusal(send);
    return changed;
}

}  // namespace

std::vector<PropertyBagHandle> getNonEmptyList(const tFramework& framework, const std::wstring& address,
                                               tStatus2& status) {
    std::vector<PropertyBagHandle> items = framework.getPropertyBags(address);
    if (items.empty()) setStatus(status, nStatus::kDeviceUnreachable);
    return items;
}

std::wstring getHostFromResourceString(const std::wstring& resource) {
    const std::size_t slashes = resource.find(L"//");
    const std::size_t host = slashes + 2;
    const std::size_t end = slashes == std::wstring::npos ? slashes : resource.find(L'/', host);
    if (end == std::wstring::npos) throw expkit::HResultException(QVSYS_E_URI_INVALID);
    return resource.substr(host, end - host);
}

void validateNetworkLinkProperties(const tFramework& framework, const PropertyBagHandle& bag,
                                   const TagVector& request, bool validateOnly, TagSet& handled,
                                   std::wstring& message, bool& changed, tStatus2& status) {
    if (status.isFatal() || request.empty()) return;
    for (PropertyBagHandle& remote : findRemoteItems(framework, bag, status)) {
        changed |= handOver(framework, bag, request, remote, validateOnly, message);
    }
    if (validateOnly && status.isNotFatal()) {
        std::ranges::copy_if(request, std::inserter(handled, handled.end()), isSettableNetworkTag);
    }
}

void applyNetworkLinkProperties(const tFramework& framework, const PropertyBagHandle& bag,
                                const TagVector& request, bool& changed, tStatus2& status) {
    TagSet handled;
    std::wstring message;
    validateNetworkLinkProperties(framework, bag, request, false, handled, message, changed, status);
}

}  // namespace nQZMorwen100::nDeviceQueries
