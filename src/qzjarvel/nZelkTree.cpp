#include "qzjarvel/nZelkTree.h"

#include <algorithm>
#include <array>
#include <memory>

#include "qzerr/PlatformBuffer.h"
#include "qzjarvel/StatusCodes.h"
#include "qzvosk/Status2.h"
#include "qzzelku/Memory.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nZelkTree {
namespace {

using nQZTRQ100::tStatus2;
using nQZVOSK000::setStatus;

constexpr std::uint32_t kGuidAttribute = 18756;
constexpr std::size_t kGuidOffset = 8;

constexpr std::array kSearchedClasses{iDeviceNode::kClassAcquisition, iDeviceNode::kClassExternalAcquisition,
                                      iDeviceNode::kClassUserDefined};

bool carriesGuid(const iDeviceNode* node, const tSSGUID& guid, tStatus2& status) noexcept {
    if (!node) {
        setStatus(status, kStatusNodeMissing);
        return false;
    }
    if (std::ranges::find(kSearchedClasses, node->getClassCode()) == kSearchedClasses.end()) return false;

    const qzerr::PlatformBuffer<std::byte> attribute(
        static_cast<std::byte*>(node->getAttributeBuffer(kGuidAttribute, &status.code)));
    if (!attribute) {
        setStatus(status, kStatusNodeHasNoGuid);
        return false;
    }
    tSSGUID carried;
    pimmCopyMemory(&carried, &attribute[kGuidOffset], sizeof carried);
    return carried == guid;
}

}  // namespace

void findDevices(const tSSGUID& guid, iDeviceNode*& node, tStatus2& status, std::int32_t* unread) noexcept {
    node = nullptr;
    if (status.isFatal()) return;

    iDeviceTree& tree = *iDeviceTree::getDeviceTree();
    const auto freeList = [&](iDeviceTree::tNodeList* list) { tree.freeNodeList(list); };
    std::int32_t listCode = 0;
    const std::unique_ptr<iDeviceTree::tNodeList, decltype(freeList)> list(
        tree.listNodes(iDeviceTree::kNodeKindDevice, &listCode), freeList);
    setStatus(status, listCode);
    if (!list) return;

    for (std::uint32_t index = 0; index < list->count; ++index) {
        // What is wrong with one node stays in its own status, so that it cannot hide the nodes after it.
        tStatus2 nodeStatus = status;
        iDeviceNode* candidate = tree.getNode(*list, index);
        if (carriesGuid(candidate, guid, nodeStatus)) {
            node = candidate;
            return;
        }
        if (unread && *unread == 0 && nodeStatus.isFatal() && nodeStatus.code != kStatusNodeHasNoGuid)
            *unread = nodeStatus.code;
    }
    setStatus(status, kWarningNoNodeWithGuid);
}

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nZelkTree
