// The connection of a carrier or an accessory to a device.
#include <string>

#include "tests/system/LinkTest.h"

namespace host {
namespace {

using standin::CallFault;
using testing::ElementsAre, testing::IsEmpty, testing::Not;
namespace rig = standin::rig;

using CarrierLink = LinkTest;

TEST_F(CarrierLink, ACarrierMovesToAnotherDeviceAndIsStoredByItsName) {
    // The second text is the prefix of the attribute names: "qub" leads to qubConnection and
    // qubPosition.
    for (const auto& [name, stored] : {std::pair{"Qub1", "qub"}, std::pair{"Adapter1", "adapter"}}) {
        startLab();
        expert().itemIds().orThrow();
        const Bag request{{kParentName, id("OldDev")}, {kSlot, 1}};
        EXPECT_THAT(validate(name, request).value, ElementsAre(kParentName, kSlot));
        EXPECT_THAT(write(name, request), Answers(S_OK));

        const std::string attribute = std::string("/attributes/") + stored;
        // The request carries the id of OldDev, but the storage keeps its name; publishing turns
        // it back into the id.
        EXPECT_EQ(rig::inspect(name, attribute + "Connection"), R"("OldDev")");
        EXPECT_EQ(rig::inspect(name, attribute + "Position"), "1");
        expectPublished(name, request.values());
        EXPECT_TRUE(sink().waitFor(Change::kChanged, id(name)));
        stop();
    }
}

TEST_F(CarrierLink, AMerxChassisHasADeviceOnlyWhenOneControlsItAndNeverAPosition) {
    // Modes 13606 and 13607 mean that a device controls the chassis, 13608 that none does.
    for (const int mode : {13606, 13607, 13608}) {
        SCOPED_TRACE(mode);
        startLab(R"({"objects": {"Merx1": {"attributes": {"merxMode": )" + std::to_string(mode) + "}}}}");
        const bool controlled = mode != 13608;
        const Bag request{{kParentName, id("Dev1")}, {kSlot, 1}};
        // The slot is never among the handled tags. Without control nothing is handled, yet the
        // write still succeeds: the storage keeps Dev2, while the published connection is empty.
        EXPECT_EQ(validate("Merx1", request).value, controlled ? Tags{kParentName} : Tags{});
        EXPECT_THAT(write("Merx1", request), Answers(S_OK));

        EXPECT_EQ(rig::inspect("Merx1", "/attributes/merxConnection"),
                  controlled ? R"("Dev1")" : R"("Dev2")");
        expectPublished("Merx1", {{kParentName, controlled ? id("Dev1") : L""}, {kSlot, -1}});
        stop();
    }
}

TEST_F(CarrierLink, AnAccessoryStaysWhereItIs) {
    startLab();
    const std::string before = rig::snapshot();
    const Bag request{{kParentName, id("Dev2")}, {kSlot, 1}};
    // S_FALSE says that nothing in the request was used; the write then answers S_OK and changes
    // nothing.
    EXPECT_THAT(validate("Dev1Acc0", request), Answers(S_FALSE));
    EXPECT_THAT(write("Dev1Acc0", request), Answers(S_OK));
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(CarrierLink, ARefusedMoveLeavesTheStorageAsItWas) {
    startLab();
    expectRefused("Qub1", {{kParentName, L"Dev1"}, {kSlot, 0}}, E_FAIL);
    expectRefused("Qub1", {{kParentName, kUnknownId}, {kSlot, 0}}, QVSYS_E_ITEM_NOT_EXIST);
    // The number is the same as in a valid request, but a slot has to be signed, and 0U is not
    // converted.
    expectRefused("Qub1", {{kParentName, id("OldDev")}, {kSlot, 0U}}, QVSYS_E_TYPE_MISMATCH);

    const Bag takenConnector{{kParentName, id("Dev1")}, {kSlot, 0}};
    EXPECT_THAT(expectRefused("Qub1", takenConnector, QVSYS_E_VALIDATION_VALUE), Not(IsEmpty()));
    expectPublished("Qub1", {{kParentName, id("Dev2")}, {kSlot, 1}});
}

TEST_F(CarrierLink, WhatCannotBeReadIsPublishedAsNoConnection) {
    startLab();
    {
        // Only the position is lost to this fault; the device is still published.
        const CallFault fault({.call = "getAttributeU32", .always = true});
        expectPublished("Qub1", {{kParentName, id("Dev2")}, {kSlot, -1}});
    }
    // The reverse case: no object has the stored name, so the device is empty while the position
    // is read as usual.
    rig::setAttribute("Qub1", 9535, R"("Nobody")");
    expectPublished("Qub1", {{kParentName, L""}, {kSlot, 1}});
}

}  // namespace
}  // namespace host
