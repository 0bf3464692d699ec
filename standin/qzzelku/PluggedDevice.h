// How a test or the rig fills the platform's device tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "qzzelku/iDeviceTree.h"

namespace standin {

struct DeviceDescription {
    std::uint32_t classCode = iDeviceNode::kClassAcquisition;
    std::map<std::uint32_t, std::vector<std::uint8_t>> attributes = {};  ///< For getAttributeBuffer.
    std::map<std::uint32_t, std::uint32_t> properties = {};              ///< For getU32Property.
};

/// A node that is in the device tree for as long as this object lives.
class PluggedDevice {
public:
    QZZELKU_API explicit PluggedDevice(DeviceDescription description);

    /// Takes the node out of the tree and tells the observers, on this thread, before the node goes. Hold no
    /// lock that an observer may need.
    QZZELKU_API ~PluggedDevice();

    PluggedDevice(const PluggedDevice&) = delete;
    PluggedDevice& operator=(const PluggedDevice&) = delete;

private:
    std::shared_ptr<iDeviceNode> node_;
};

QZZELKU_API std::size_t deviceObserverCount();

}  // namespace standin
