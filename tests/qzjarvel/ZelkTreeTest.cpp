/*
 * Checks the search of the device tree for a node with a given GUID. The tests plug in simulated
 * devices, make a tree call fail where needed, and look at the node and the status that
 * `findDevices` leaves. Nodes that can't be read are passed over; no match is a warning, 50002,
 * while a tree that can't be listed is an error.
 */
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "qzjarvel/nZelkTree.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/qzzelku/PluggedDevice.h"

namespace nQZMorwen100::nQZJARVEL_1_0 {
namespace {

using nQZTRQ100::tStatus2;
using standin::PluggedDevice;

constexpr tSSGUID kWanted{{1, 2, 3, 4}};
// Differs from `kWanted` in its last element alone, so a comparison that stops early would mix
// them up.
constexpr tSSGUID kOther{{1, 2, 3, 5}};
constexpr std::uint32_t kSerialProperty = 1;

standin::DeviceDescription device(std::uint32_t classCode, const tSSGUID& guid, std::uint32_t serial = 0) {
    std::vector<std::uint8_t> attribute(24, 0xEE);
    // The GUID sits at offset 8 and may take at most 16 of the 24 bytes; the 0xEE filler in front
    // spoils a read from a wrong offset.
    std::memcpy(&attribute[8], &guid, sizeof guid);
    return {classCode, {{18756, attribute}}, {{kSerialProperty, serial}}};
}

TEST(FindDevices, FindsTheFirstMatchBehindNodesThatAreForeignOrBroken) {
    for (const std::uint32_t classCode :
         {iDeviceNode::kClassAcquisition, iDeviceNode::kClassExternalAcquisition,
          iDeviceNode::kClassUserDefined}) {
        // `missing` would match too, but the `getNode` fault keeps it from being returned. It and
        // `twin` have serial 0, so 77 proves that `wanted` was chosen.
        const PluggedDevice missing(device(classCode, kWanted));
        const PluggedDevice foreign(device(0x12345678, kWanted));
        const PluggedDevice withoutGuid({.classCode = classCode});
        const PluggedDevice other(device(classCode, kOther));
        const PluggedDevice wanted(device(classCode, kWanted, 77));
        const PluggedDevice twin(device(classCode, kWanted));
        const standin::CallFault fault({.call = "getNode"});

        tStatus2 status;
        iDeviceNode* node = nullptr;
        nZelkTree::findDevices(kWanted, node, status);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getU32Property(kSerialProperty, &status.code), 77U);
        EXPECT_EQ(status.code, 0);
    }
}

TEST(FindDevices, NoMatchIsAWarningUnlessTheStatusHoldsACode) {
    const PluggedDevice other(device(iDeviceNode::kClassAcquisition, kOther));
    for (const std::int32_t held : {0, 5, -1}) {
        tStatus2 status;
        iDeviceNode* node = nullptr;
        // This search succeeds and fills `node`, so the null expected below shows that the next
        // search clears it.
        nZelkTree::findDevices(kOther, node, status);
        status.code = held;
        nZelkTree::findDevices(kWanted, node, status);
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(status.code, held == 0 ? 50002 : held);
    }
}

TEST(FindDevices, NoMatchNamesTheFirstNodeThatCouldNotBeLookedAt) {
    // `getNode` yields -50004 although the plan says -50150, while the status of
    // `getAttributeBuffer` comes through unchanged. A node without a GUID has been looked at, so
    // `unread` stays 0.
    const struct {
        const char* failedCall;  ///< Null for a node that has no GUID, and so is not the device's.
        std::int32_t unread;
    } kNodes[] = {{nullptr, 0}, {"getNode", -50004}, {"getAttributeBuffer", -50150}};
    const PluggedDevice withoutGuid({.classCode = iDeviceNode::kClassAcquisition});
    const PluggedDevice other(device(iDeviceNode::kClassAcquisition, kOther));
    for (const auto& [failedCall, expected] : kNodes) {
        SCOPED_TRACE(failedCall ? failedCall : "no GUID");
        std::optional<standin::CallFault> fault;
        if (failedCall) fault.emplace(standin::CallFault::Plan{.call = failedCall, .status = -50150});
        tStatus2 status;
        iDeviceNode* node = nullptr;
        std::int32_t unread = 0;
        nZelkTree::findDevices(kWanted, node, status, &unread);
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(status.code, 50002);
        EXPECT_EQ(unread, expected);
    }
}

TEST(FindDevices, AStatusThatHoldsAnErrorOnlyClearsTheNode) {
    const PluggedDevice wanted(device(iDeviceNode::kClassAcquisition, kWanted));
    tStatus2 status;
    iDeviceNode* node = nullptr;
    nZelkTree::findDevices(kWanted, node, status);
    ASSERT_NE(node, nullptr);

    // Set up after the first search, so a count of 0 speaks for the second alone.
    const standin::CallHook listing("listNodes");
    status.code = -1;
    nZelkTree::findDevices(kWanted, node, status);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(status.code, -1);
    EXPECT_EQ(listing.count(), 0U);
}

TEST(FindDevices, ATreeThatCannotBeListedIsAnError) {
    const standin::CallFault fault({.call = "listNodes", .status = -50150});
    tStatus2 status;
    iDeviceNode* node = nullptr;
    nZelkTree::findDevices(kWanted, node, status);
    EXPECT_EQ(status.code, -50150);
}

}  // namespace
}  // namespace nQZMorwen100::nQZJARVEL_1_0
