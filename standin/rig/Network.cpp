#include "standin/rig/Network.h"

#include <type_traits>

#include "standin/qzqtafu/Text.h"
#include "standin/rig/Values.h"

namespace standin::rig {
namespace {

constexpr std::uint32_t kInterfaceName = 0x101D000;

Properties readProperties(const Field& field) {
    Attributes attributes;
    read(field, attributes, kRemoteTerms);
    Properties properties;
    for (const auto& [tag, value] : attributes) {
        properties[static_cast<std::uint32_t>(tag)] = std::visit(
            [&]<class T>(const T& held) -> PropertyValue {
                if constexpr (std::is_arithmetic_v<T>) return held;
                if constexpr (std::is_same_v<T, Text>) return held.text;
                field.fail("cannot hold a list");
            },
            value);
    }
    return properties;
}

Json propertiesToJson(const Properties& properties) {
    Attributes attributes;
    for (const auto& [tag, value] : properties) {
        attributes[tAttributeID{tag}] = std::visit(
            []<class T>(const T& held) -> Value {
                if constexpr (std::is_arithmetic_v<T>) return held;
                if constexpr (std::is_same_v<T, std::wstring>) return Text{held};
                return {};
            },
            value);
    }
    return toJson(attributes, kRemoteTerms);
}

RemoteSystem readSystem(const Field& field) {
    Record record(field);
    RemoteSystem system;
    readIfGiven(record, "addresses", system.addresses);
    readIfGiven(record, "refusedAddresses", system.refusedAddresses);
    readIfGiven(record, "refusesResourceTexts", system.refusesResourceTexts);
    readIfGiven(record, "refusesBareAddresses", system.refusesBareAddresses);
    if (const std::optional<Field> host = record.find("host")) system.host = readProperties(*host);
    if (const std::optional<Field> interfaces = record.find("interfaces")) {
        interfaces->forEachMember([&](const std::string& name, const Field& settings) {
            system.interfaces.emplace_back(readProperties(settings)).emplace(kInterfaceName, fromUtf8(name));
        });
    }
    record.finish();
    return system;
}

}  // namespace

std::vector<RemoteSystem> readRemoteSystems(const Field& systems) {
    std::vector<RemoteSystem> all;
    systems.forEachMember([&](const std::string&, const Field& field) { all.push_back(readSystem(field)); });
    return all;
}

Json toJson(const RemoteSystem& system) {
    Json interfaces = Json::array();
    for (const Properties& settings : system.interfaces) interfaces.push_back(propertiesToJson(settings));
    return {{"host", propertiesToJson(system.host)}, {"interfaces", interfaces}};
}

}  // namespace standin::rig
