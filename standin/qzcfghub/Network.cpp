#include "standin/qzcfghub/Network.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>

#include "qzcfghub/Results.h"
#include "standin/com/Failure.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

constexpr std::uint32_t kResourceTag = 0x1000000;
constexpr std::uint32_t kNameTag = 0x101D000;
constexpr std::uint32_t kHostNameTag = 0x101F000;
constexpr std::uint32_t kKindTag = 0x103A000;

constexpr std::uint32_t kHostKind = 4;
constexpr std::uint32_t kInterfaceKind = 5;

constexpr std::wstring_view kResourcePrefix = L"//";

template <class T>
T valueOf(const Properties& item, std::uint32_t tag) {
    const auto found = item.find(tag);
    const T* value = found == item.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : T{};
}

bool lists(const std::vector<std::wstring>& addresses, const std::wstring& address) {
    return std::ranges::find(addresses, address) != addresses.end();
}

Properties served(Properties item, std::uint32_t kind, const std::wstring& address) {
    item.try_emplace(kKindTag, kind);
    item.try_emplace(kResourceTag,
                     std::wstring(kResourcePrefix) + address + L'/' + valueOf<std::wstring>(item, kNameTag));
    return item;
}

/// The address in "//address/name"; any other text is an address as it stands.
std::wstring addressIn(const std::wstring& resource) {
    if (!resource.starts_with(kResourcePrefix)) return resource;
    const std::wstring rest = resource.substr(kResourcePrefix.size());
    return rest.substr(0, rest.find(L'/'));
}

Properties* findItem(RemoteSystem& system, const Properties& bag) {
    if (valueOf<std::uint32_t>(bag, kKindTag) == kHostKind) return &system.host;
    const auto found =
        std::ranges::find(system.interfaces, valueOf<std::wstring>(bag, kNameTag),
                          [](const Properties& item) { return valueOf<std::wstring>(item, kNameTag); });
    return found == system.interfaces.end() ? nullptr : &*found;
}

/// Keeping the record is the test's work, not that of the code under test.
const HandedBag& record(RemoteSystem& system, HandedBag bag) {
    const TestWork ownWork;
    return system.handed.emplace_back(std::move(bag));
}

bool isIdentity(std::uint32_t tag) {
    return tag == kKindTag || tag == kNameTag || tag == kResourceTag;
}

bool isHostName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L" /\\:") == std::wstring::npos;
}

}  // namespace

Network& Network::instance() {
    static Network network;
    return network;
}

void Network::setSystems(std::vector<RemoteSystem> systems) {
    const std::scoped_lock lock(mutex_);
    systems_ = std::move(systems);
}

std::vector<RemoteSystem> Network::systems() const {
    const std::scoped_lock lock(mutex_);
    return systems_;
}

std::vector<Properties> Network::itemsAt(const std::wstring& address) {
    const std::scoped_lock lock(mutex_);
    const RemoteSystem& system = reach(address);
    std::vector<Properties> items;
    if (!system.host.empty()) items.push_back(served(system.host, kHostKind, address));
    for (const Properties& item : system.interfaces) items.push_back(served(item, kInterfaceKind, address));
    return items;
}

Network::Verdict Network::apply(HandedBag bag) {
    const auto resource = valueOf<std::wstring>(bag.values, kResourceTag);
    const std::wstring address = addressIn(resource);

    const std::scoped_lock lock(mutex_);
    RemoteSystem& system = reach(address);
    const HandedBag& request = record(system, std::move(bag));
    const bool bare = address == resource;
    if (system.refusesResourceTexts && !bare) return {QVSYS_E_URI_UNAUTHORIZED};
    if (system.refusesBareAddresses && bare) return {QVSYS_E_URI_INVALID};
    Properties* item = findItem(system, request.values);
    if (!item) return {QVSYS_E_ITEM_NOT_EXIST};

    Properties updated = *item;
    for (const std::uint32_t tag : request.modified) {
        if (isIdentity(tag)) {
            return {.code = QVSYS_E_VALIDATION_VALUE, .text = L"A bag cannot change which item it is for."};
        }
        if (tag == kHostNameTag && !isHostName(valueOf<std::wstring>(request.values, tag))) {
            return {.code = QVSYS_E_VALIDATION_VALUE, .text = L"The host name is not valid."};
        }
        updated[tag] = request.values.at(tag);
    }
    const bool changes = updated != *item;
    if (!request.validateOnly) *item = std::move(updated);
    return {.changes = changes};
}

RemoteSystem& Network::reach(const std::wstring& address) {
    for (RemoteSystem& system : systems_) {
        if (lists(system.refusedAddresses, address))
            throw com::Failure(QVSYS_E_URI_UNAUTHORIZED, "connecting");
        if (lists(system.addresses, address)) return system;
    }
    throw com::Failure(QVSYS_E_URI_INVALID, "connecting");
}

void setRemoteSystems(std::vector<RemoteSystem> systems) {
    Network::instance().setSystems(std::move(systems));
}

std::vector<RemoteSystem> remoteSystems() {
    return Network::instance().systems();
}

std::optional<RemoteSystem> remoteSystem(const std::wstring& address) {
    for (RemoteSystem& system : remoteSystems()) {
        if (lists(system.addresses, address) || lists(system.refusedAddresses, address))
            return std::move(system);
    }
    return std::nullopt;
}

}  // namespace standin
