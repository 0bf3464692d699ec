// Finding a device in the platform's device tree.
#pragma once

#include <cstdint>

#include "qztrqu/tStatus2.h"
#include "qzzelku/Types.h"
#include "qzzelku/iDeviceTree.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nZelkTree {

/// Sets `node` to the acquisition or user-defined device that carries `guid`. If there is none, it is null
/// and the status gets kWarningNoNodeWithGuid. `unread`, when given, receives the error of the first node
/// that could not be looked at, and so may have been the device's; a node without a GUID is no such node.
///
/// No list holds the node once this returns. To use it, the caller must have a removal observer registered
/// from before the call, and keep that from returning until it is done with the node.
void findDevices(const tSSGUID& guid, iDeviceNode*& node, nQZTRQ100::tStatus2& status,
                 std::int32_t* unread = nullptr) noexcept;

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nZelkTree
