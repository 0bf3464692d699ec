#include "morwen/link/tNetworkLinkChild.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "morwen/driver/RemoteTags.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/link/NetworkInterfaces.h"
#include "morwen/link/tStoredAddresses.h"

namespace nQZMorwen100 {

namespace {

constexpr RaiseSite kSimulatedDevice{"tNetworkLinkChild", 448};
constexpr RaiseSite kNoRemoteAccess{"tNetworkLinkChild", 449};
constexpr RaiseSite kAddressesRefused{"tNetworkLinkChild", 510};

TagVector settableTags(const TagVector& request) {
    TagVector settable;
    std::ranges::copy_if(request, std::back_inserter(settable), nDeviceQueries::isSettableNetworkTag);
    return settable;
}

}  // namespace

tNetworkLinkChild::tNetworkLinkChild(const tItemSubject& subject)
    : subject_(subject),
      isSimulated_(nDeviceQueries::isSimulated(subject)),
      isLive_(nDeviceQueries::isBackingStoreType(subject.context.session) && !isSimulated_) {}

void tNetworkLinkChild::refresh() {
    std::unique_lock guard(lock_);
    tStoredAddresses shown{macAddress_.value(), addresses_.value()};
    guard.unlock();
    tStoredAddresses stored =
        tStoredAddresses::read(openReader(subject_.context.session), subject_, std::move(shown));
    guard.lock();
    macAddress_.set(std::move(stored.macAddress));
    addresses_.set(std::move(stored.addresses));
}

void tNetworkLinkChild::fillPropertyBag(PropertyBagHandle& bag) const {
    const std::scoped_lock guard(lock_);
    tPublishingLink::fillPropertyBag(bag);
}

bool tNetworkLinkChild::update(const TagVector& request) {
    const bool wantsSystem =
        isLive_ && holds(request, nTag::kHostName, nTag::kSystemText1, nTag::kSystemText2);
    const bool wantsInterfaces = interfaces_.isRequested(request);
    if (!wantsSystem && !wantsInterfaces) return false;

    bool changed = false;
    std::vector<tNetworkInterfaceRecord> interfaces;
    for (const PropertyBagHandle& remote : readRemoteSettings()) {
        const auto kind = remote.getOptional(nRemoteTag::kItemKind);
        if (wantsSystem && kind == nRemoteTag::kItemKindSystem) changed |= storeSystemSettings(remote);
        if (wantsInterfaces && kind == nRemoteTag::kItemKindInterface) {
            interfaces.push_back(fromRemoteBag(remote));
        }
    }
    if (wantsInterfaces) {
        const std::scoped_lock guard(lock_);
        changed |= interfaces_.set(std::move(interfaces));
    }
    return changed;
}

void tNetworkLinkChild::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                 std::wstring& message) {
    const TagVector settable = settableTags(request);
    if (settable.empty()) return;
    const tFramework framework = getFramework();
    checked(subject_.context.strings, &message, [&](tStatus2& status) {
        bool changed = false;
        nDeviceQueries::validateNetworkLinkProperties(framework, bag.clone(), settable, true, handled,
                                                      message, changed, status);
    });
}

bool tNetworkLinkChild::apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
                              std::wstring& message) {
    const TagVector settable = settableTags(request);
    if (settable.empty()) return false;
    const tFramework framework = getFramework();
    checked(subject_.context.strings, &message, [&](tStatus2& status) {
        nDeviceQueries::applyNetworkLinkProperties(framework, bag.clone(), settable, applyFlag, status);
    });

    // A bag that changes only an address need not carry these.
    auto hostName = bag.getOptional(nTag::kHostName);
    auto systemText2 = bag.getOptional(nTag::kSystemText2);
    const std::scoped_lock guard(lock_);
    if (systemText2) systemText2_.set(std::move(*systemText2));
    if (hostName) hostName_.set(std::move(*hostName));
    return true;
}

tFramework tNetworkLinkChild::getFramework() {
    if (isSimulated_) throw expkit::ItemSimulatedException(kSimulatedDevice);
    if (!isLive_) throw expkit::UnexpectedException(kNoRemoteAccess);
    const std::scoped_lock guard(lock_);
    return framework_ ? *framework_ : framework_.emplace();
}

std::vector<PropertyBagHandle> tNetworkLinkChild::readRemoteSettings() {
    const tFramework framework = getFramework();
    const auto itemsAt = [&](const std::wstring& address) {
        return nDeviceQueries::getNonEmptyList(framework, address, tIgnoredStatus());
    };
    std::unique_lock guard(lock_);
    const tStoredAddresses stored{macAddress_.value(), addresses_.value()};
    guard.unlock();

    for (const std::wstring& address : stored.addresses) {
        std::vector<PropertyBagHandle> items;
        try {
            items = itemsAt(address);
        } catch (const expkit::HResultException& failure) {
            if (failure.getHResult() != QVSYS_E_URI_UNAUTHORIZED) continue;
            items = nDeviceQueries::retryAfterRefusal([&] { return itemsAt(stored.macAddress); },
                                                      kAddressesRefused);
        }
        if (!items.empty()) return items;
    }
    return {};
}

bool tNetworkLinkChild::storeSystemSettings(const PropertyBagHandle& system) {
    std::wstring hostName = system.getOptional(nRemoteTag::kHostName).value_or(L"");
    std::wstring text1 = system.getOptional(nRemoteTag::kSystemText1).value_or(L"");
    std::wstring text2 = system.getOptional(nRemoteTag::kSystemText2).value_or(L"");

    const std::scoped_lock guard(lock_);
    bool changed = systemText2_.set(std::move(text2));
    changed |= systemText1_.set(std::move(text1));
    changed |= hostName_.set(std::move(hostName));
    return changed;
}

}  // namespace nQZMorwen100
