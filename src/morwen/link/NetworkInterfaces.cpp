#include "morwen/link/NetworkInterfaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>

#include "morwen/driver/RemoteTags.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

using expkit::Tag;
using tInterface = tNetworkInterfaceRecord;

namespace {

// The variants of interface that have fields of their own.
constexpr std::uint32_t kFirstVariant = 1;
constexpr std::uint32_t kSecondVariant = 2;

/// A setting's tag on our item, and on the item of the device's own system.
template <class T>
struct tSetting {
    Tag<T> local;
    Tag<T> remote;
};

template <class T>
constexpr tSetting<T> setting(Tag<T> local, Tag<T> remote) {
    return {local, remote};
}

template <class T>
constexpr tSetting<T> setting(T tInterface::*member, Tag<T> remote) {
    return {nTag::kNetworkInterfaces.tagOf(member), remote};
}

constexpr std::tuple kSystemSettings{
    setting(nTag::kHostName, nRemoteTag::kHostName),
    setting(nTag::kSystemText1, nRemoteTag::kSystemText1),
    setting(nTag::kSystemText2, nRemoteTag::kSystemText2),
};

constexpr std::tuple kInterfaceSettings{
    setting(&tInterface::value02, nRemoteTag::kValue02), setting(&tInterface::value05, nRemoteTag::kValue05),
    setting(&tInterface::text07, nRemoteTag::kText07),   setting(&tInterface::text09, nRemoteTag::kText09),
    setting(&tInterface::text0A, nRemoteTag::kText0A),   setting(&tInterface::text0B, nRemoteTag::kText0B),
    setting(&tInterface::value17, nRemoteTag::kValue17), setting(&tInterface::value0F, nRemoteTag::kValue0F),
};

void copySettings(const auto& settings, std::size_t index, const PropertyBagHandle& bag,
                  const TagVector& request, PropertyBagHandle& remote) {
    for (const std::uint32_t tag : request) {
        const auto copy = [&](const auto& each) {
            if (tag == each.local[index].id) remote.set(each.remote, bag.getAt(each.local, index));
        };
        std::apply([&](const auto&... each) { (copy(each), ...); }, settings);
    }
}

std::optional<std::size_t> findInterface(const PropertyBagHandle& bag, const std::wstring& name) {
    const std::uint32_t count = bag.getOptional(nTag::kNetworkInterfaces.count).value_or(0);
    for (std::size_t i = 0; i < count; ++i) {
        if (bag.getAt(nTag::kNetworkInterfaces.tagOf(&tInterface::name), i) == name) return i;
    }
    return std::nullopt;
}

void copyNetworkModeProperties(const PropertyBagHandle& bag, const TagVector& request,
                               PropertyBagHandle& remote) {
    copySettings(kSystemSettings, 0, bag, request, remote);
}

void copyIndexedNetworkProperties(const PropertyBagHandle& bag, const TagVector& request,
                                  PropertyBagHandle& remote) {
    const auto index = findInterface(bag, remote.get(nRemoteTag::kInterfaceName));
    if (index) copySettings(kInterfaceSettings, *index, bag, request, remote);
}

}  // namespace

tNetworkInterfaceRecord fromRemoteBag(const PropertyBagHandle& remote) {
    using namespace nRemoteTag;
    const auto orZero = [&](Tag<std::uint32_t> tag) { return remote.getOptional(tag).value_or(0); };

    tInterface record;
    record.name = remote.get(kInterfaceName);
    record.variant = remote.get(kVariant);
    record.value02 = remote.get(kValue02);
    record.value03 = remote.get(kValue03);
    record.text04 = remote.get(kText04);
    record.value05 = remote.get(kValue05);
    record.value06 = remote.get(kValue06);
    record.text07 = remote.get(kText07);
    record.text09 = remote.get(kText09);
    record.text0A = remote.get(kText0A);
    record.text0B = remote.get(kText0B);
    record.value17 = orZero(kValue17);
    record.has17 = remote.has(kValue17);
    if (record.variant == kFirstVariant) {
        record.value11 = orZero(kValue11);
        record.value0F = orZero(kValue0F);
        record.value10 = orZero(kValue10);
    } else if (record.variant == kSecondVariant) {
        record.text37 = remote.get(kText37);
        record.value48 = orZero(kValue48);
        record.has48 = remote.has(kValue48);
    }
    return record;
}

bool nDeviceQueries::isSettableNetworkTag(std::uint32_t tag) noexcept {
    const auto isAmong = [tag](const auto&... settings) { return (settings.local.covers(tag) || ...); };
    return nTag::kHostName.covers(tag) || nTag::kSystemText2.covers(tag) ||
           std::apply(isAmong, kInterfaceSettings);
}

void nDeviceQueries::copyNetworkProperties(const PropertyBagHandle& bag, const TagVector& request,
                                           PropertyBagHandle& remote) {
    const auto kind = remote.getOptional(nRemoteTag::kItemKind);
    if (kind == nRemoteTag::kItemKindSystem) copyNetworkModeProperties(bag, request, remote);
    if (kind == nRemoteTag::kItemKindInterface) copyIndexedNetworkProperties(bag, request, remote);
}

}  // namespace nQZMorwen100
