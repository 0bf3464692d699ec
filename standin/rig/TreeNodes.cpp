#include "standin/rig/TreeNodes.h"

#include <cstring>
#include <utility>

namespace standin::rig {
namespace {

constexpr std::uint32_t kIdentityAttribute = 18756;
constexpr std::size_t kGuidOffset = 8;

std::vector<std::uint8_t> identityOf(const tSSGUID& id) {
    std::vector<std::uint8_t> bytes(kGuidOffset + sizeof id);
    std::memcpy(&bytes[kGuidOffset], &id, sizeof id);
    return bytes;
}

}  // namespace

void TreeNodes::update(const Contents& contents, const tSSGUID& id, Retired& retired) {
    Node wanted;
    if (const ObjectPtr object = contents.find(id); object && object->present && !object->simulated) {
        wanted.properties = object->device->use([](const DeviceState& state) { return state.tree; });
    }
    if (const auto old = nodes_.find(id); old != nodes_.end()) {
        if (old->second.properties == wanted.properties) return;
        retired.push_back(std::move(old->second.device));
        nodes_.erase(old);
    }
    if (wanted.properties.empty()) return;
    wanted.device = std::make_unique<PluggedDevice>(DeviceDescription{
        .attributes = {{kIdentityAttribute, identityOf(id)}}, .properties = wanted.properties});
    nodes_.emplace(id, std::move(wanted));
}

void TreeNodes::retireAll(Retired& retired) {
    for (auto& [id, node] : nodes_) retired.push_back(std::move(node.device));
    nodes_.clear();
}

}  // namespace standin::rig
