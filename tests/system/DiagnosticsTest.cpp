// Self-test, reset and self-calibration.
#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty;
namespace rig = standin::rig;

using Diagnostics = SystemTest;

TEST_F(Diagnostics, EachActionReachesTheDeviceThroughOneClient) {
    startLab();
    ASSERT_THAT(expert().itemIds(), Answers(S_OK));
    const CallHook clients("createDeviceClient");

    EXPECT_EQ(expert().selfTest(id("Dev1")).orThrow(), 0U);
    EXPECT_THAT(expert().reset(id("Dev1")), Answers(S_OK));
    EXPECT_THAT(expert().selfCalibrate(id("Dev1")), Answers(S_OK));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 selfTest", "Dev1 reset", "Dev1 QVAPISelfCalibrate"));
    EXPECT_EQ(clients.count(), 1U);
}

TEST_F(Diagnostics, AClientThatCouldNotBeMadeIsAFailureAndIsMadeNextTime) {
    startLab();
    ASSERT_THAT(expert().itemIds(), Answers(S_OK));
    const CallFault fault({.call = "createDeviceClient"});
    EXPECT_THAT(expert().selfTest(id("Dev1")), Answers(E_FAIL));
    EXPECT_THAT(expert().selfTest(id("Dev1")), Answers(S_OK));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 selfTest"));
}

TEST_F(Diagnostics, WhatADeviceDoesNotOfferLeavesItUntouched) {
    startLab();
    for (const ULONG mode : {1U, 7U})
        EXPECT_THAT(expert().selfTest(id("Dev1"), mode), Answers(QVSYS_E_INVALID_MODE));
    EXPECT_THAT(expert().selfCalibrate(id("UsbDev")), Answers(E_NOTIMPL));

    // This product has no client, which is no failure.
    EXPECT_THAT(expert().selfTest(id("Onboard")), Answers(S_OK));
    EXPECT_THAT(expert().reset(id("Onboard")), Answers(S_OK));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

TEST_F(Diagnostics, AResetInAModeThatTheDriverLacksIsDoneInTheDefaultOne) {
    startLab();
    for (const ULONG mode : {1U, 2U, 7U})
        EXPECT_THAT(expert().reset(id("Dev1"), mode), Answers(QVSYS_S_DEFAULT_MODE));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 reset", "Dev1 reset", "Dev1 reset"));
}

TEST_F(Diagnostics, AnErrorFailsAWarningDoesNotAndBothAreWorded) {
    startLab(R"({"objects": {"Dev2": {"device": {"selfTestResult": 50002}}}})");
    const Reply warning = expert().selfTest(id("Dev2"));
    EXPECT_THAT(warning, Answers(S_OK));
    EXPECT_THAT(warning.text, HasSubstr(L"50002"));

    for (const Reply& absent : {expert().reset(id("OldDev")), expert().selfCalibrate(id("OldDev"))}) {
        EXPECT_THAT(absent, Answers(QVSYS_E_ITEM_NOT_PRESENT));
        EXPECT_THAT(absent.text, HasSubstr(L"-201003"));
    }
}

TEST_F(Diagnostics, ADeviceInAnInvalidStateIsNotResetAndSaysWhy) {
    startLab();
    ASSERT_THAT(expert().properties(id("FaultyDev")), Answers(S_OK));
    const Reply reply = expert().reset(id("FaultyDev"));
    EXPECT_THAT(reply, Answers(E_FAIL));
    EXPECT_THAT(reply.text, HasSubstr(L"-229905"));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());
}

}  // namespace
}  // namespace host
