// Keeps a node in the platform's device tree for each real device that is present and has tree properties.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "standin/qzqtafu/Contents.h"
#include "standin/qzzelku/PluggedDevice.h"

namespace standin::rig {

class TreeNodes {
public:
    /// Nodes on their way out. Their observers are told when this is destroyed, so hold no lock by then.
    using Retired = std::vector<std::unique_ptr<PluggedDevice>>;

    /// Brings one object's node into line with the storage.
    void update(const Contents& contents, const tSSGUID& id, Retired& retired);

    void retireAll(Retired& retired);

private:
    struct Node {
        std::map<std::uint32_t, std::uint32_t> properties;
        std::unique_ptr<PluggedDevice> device;
    };

    std::map<tSSGUID, Node> nodes_;
};

}  // namespace standin::rig
