// A device's firmware: its properties, its setting, and the sessions that update it.
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

// Checks firmware properties, the firmware setting and update sessions against a simulated lab. A
// session starts with beginFirmware, which returns a handle as text. Writing an image, running an
// operation or ending the session takes that handle and closes the session. The tests compare
// results with the rig's journal of driver calls and its count of open sessions, so a session that
// is lost without being closed shows up.
constexpr std::uint32_t kOffered = 0x104A000;
constexpr std::uint32_t kVersion = 0x102F000;
constexpr std::uint32_t kSetting = 0x108D000;
constexpr std::uint32_t kChoices = 0x108E000;
constexpr std::uint32_t kEntryCount = 0x104C000;
constexpr std::uint32_t kEntry = 0x104D000;

// Shares the device under test and two shortcuts. openSessions() asks the rig, not the expert, so
// it counts what is really open on the driver side. begin() throws when no session is granted, so
// a test never goes on with an empty handle.
class Firmware : public AttributesTest {
protected:
    static ItemId device() { return id("UsbDev"); }
    static int openSessions() { return rig::usage().firmwareSessions; }

    std::wstring begin() { return expert().beginFirmware(device()).orThrow(); }
};

TEST_F(Firmware, OnlyARealDeviceWithAManagerOffersMoreThanItsVersion) {
    startLab(R"({"objects": {"Logger": {"present": true, "simulated": true}}})");
    EXPECT_TRUE(holds(read("UsbDev"), {{kOffered, true},
                                       {kVersion, L"2.4.1"},
                                       {kSetting, 1U},
                                       {kChoices, 3U},
                                       {0x104B000, L"*.bin;*.cfg"},
                                       {kEntryCount, 2},
                                       {kEntry, L"boot 1.0"},
                                       {kEntry + 1, L"main 2.4.1"}}));
    EXPECT_TRUE(holds(read("NetChassis"), {{kSetting, 2U}, {kChoices, 3U}}));
    EXPECT_TRUE(lacks(read("NetChassis"), {kEntryCount}));

    for (const char* name : {"Dev1", "Logger"}) {
        EXPECT_TRUE(holds(read(name), {{kOffered, false}})) << name;
        EXPECT_TRUE(lacks(read(name), {kSetting, kChoices, 0x104B000, kEntryCount})) << name;
        // The version is still read on request for these two, which is why it is the one tag left
        // of the five.
        EXPECT_THAT(dynamicAmong(name, {kVersion, kSetting, kChoices, kEntryCount, kEntry}),
                    ElementsAre(kVersion));
    }
}

TEST_F(Firmware, AnEntryReadsEverythingAgainButTheCountReadsNothing) {
    startLab();
    // Nothing has been read since the lab started, and neither of these tags causes a read, so
    // even the tags requested are missing.
    EXPECT_TRUE(lacks(ask("UsbDev", {kEntryCount, kChoices}), {kVersion, kEntryCount, kChoices}));
    // Entry 3 does not exist, as there are two entries, but requesting it still reads the version,
    // the count and the entries.
    EXPECT_TRUE(holds(ask("UsbDev", {kEntry + 3}), {{kVersion, L"2.4.1"}, {kEntryCount, 2}}));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, device()));
}

TEST_F(Firmware, ASettingThatCannotBeReadIsOffAndCannotBeWritten) {
    startLab(R"({"objects": {"UsbDev": {"device": {"readable": false}}}})");
    EXPECT_TRUE(holds(read("UsbDev"), {{kSetting, 1U}, {kChoices, 1U}}));
    EXPECT_THAT(expert().validate(device(), {{kSetting, 2U}}), Answers(QVSYS_E_VALIDATION_VALUE));
}

TEST_F(Firmware, TheSettingIsWrittenWhenTheDeviceItselfHasAnother) {
    startLab();
    read("UsbDev");
    EXPECT_THAT(expert().validate(device(), {{kSetting, 2U}}).orThrow(), ElementsAre(kSetting));
    // The device already has setting 1, so the write succeeds without touching it.
    EXPECT_THAT(expert().write(device(), {{kSetting, 1U}}), Answers(S_OK));
    EXPECT_THAT(rig::takeJournal(), IsEmpty());

    EXPECT_THAT(expert().write(device(), {{kSetting, 2U}}), Answers(S_OK));
    EXPECT_TRUE(holds(read("UsbDev"), {{kSetting, 2U}}));
    // Changes the device behind the expert's back. Its copy still says 2, so a comparison with
    // that copy would skip a write that is needed.
    editDevice("UsbDev", R"({"attributes": {"firmwareLocked": 0}})");
    EXPECT_THAT(expert().write(device(), {{kSetting, 2U}}), Answers(S_OK)) << "our copy is out of date";
    EXPECT_THAT(expert().write(device(), {{kSetting, 5U}}), Answers(S_OK)) << "anything but 2 is off";
    EXPECT_THAT(expert().write(id("NetChassis"), {{kSetting, 1U}}), Answers(S_OK)) << "our copy is unread";
    // Setting 2 is written as 1, and anything else as 0. The four entries come from the writes of
    // 2, 2 again after the edit, 5, and 1 on NetChassis.
    EXPECT_THAT(rig::takeJournal(),
                ElementsAre("UsbDev setAttribute 12225=1", "UsbDev setAttribute 12225=1",
                            "UsbDev setAttribute 12225=0", "NetChassis setAttribute 12225=0"));
}

TEST_F(Firmware, ASettingThatDidNotReachTheDeviceIsNeverASuccess) {
    startLab();
    {
        const CallFault noClient({.call = "createDeviceClient", .always = true});
        EXPECT_THAT(expert().write(id("NetChassis"), {{kSetting, 1U}}), Answers(E_FAIL));
    }
    // With the current value unreadable, nothing shows that the write could be skipped. It has to
    // be tried, and its failure must come back.
    const CallFault unread({.call = "getAttribute", .always = true});
    const CallFault unwritten({.call = "setAttribute"});
    EXPECT_THAT(expert().write(id("NetChassis"), {{kSetting, 1U}}), Answers(E_FAIL));
}

TEST_F(Firmware, EachOperationReachesTheDeviceAndClosesItsSession) {
    startLab();
    EXPECT_EQ(expert().beginFirmware(device(), true, 7).orThrow(), L"3221225472");
    EXPECT_THAT(expert().writeFirmware(device(), L"3221225472", L"main.bin", {1, 2, 4}, true), Answers(S_OK));
    // The write has already closed the session. Its handle is still recognised, so the answer is
    // E_FAIL and not the E_INVALIDARG of a wrong handle.
    EXPECT_THAT(expert().endFirmware(device(), L"3221225472"), Answers(E_FAIL));
    const FirmwareState installed = expert().queryFirmware(device()).orThrow();
    EXPECT_EQ(installed.state, 1U);
    EXPECT_EQ(installed.progress, 100);

    EXPECT_THAT(expert().firmwareOperation(device(), begin(), L"boot"), Answers(S_OK));
    // Text after the digits of the handle is ignored.
    EXPECT_THAT(expert().endFirmware(device(), begin() + L" and more"), Answers(S_OK));
    // "UsbDev end" appears once, because the failed attempt to end the first session never reached
    // the device.
    EXPECT_THAT(rig::takeJournal(), ElementsAre("UsbDev openSession 1 7", "UsbDev writeImage 1 main.bin 3 7",
                                                "UsbDev openSession 0 0", "UsbDev sendString 0 boot",
                                                "UsbDev openSession 0 0", "UsbDev end"));
    EXPECT_EQ(openSessions(), 0);
}

TEST_F(Firmware, AWrongHandleOrAnEmptyImageLeavesTheSessionOpen) {
    startLab();
    EXPECT_THAT(expert().endFirmware(device(), L"0"), Answers(E_INVALIDARG));
    // The second begin replaces the first, so the earlier handle is refused from then on.
    const std::wstring earlier = begin();
    const std::wstring current = begin();
    EXPECT_THAT(expert().writeFirmware(device(), earlier, L"main.bin", {1}), Answers(E_INVALIDARG));
    EXPECT_THAT(expert().firmwareOperation(device(), L"", L"boot"), Answers(E_INVALIDARG));
    // A handle counts only for the item that gave it.
    EXPECT_THAT(expert().endFirmware(id("NetChassis"), current), Answers(E_INVALIDARG));
    EXPECT_THAT(expert().writeFirmware(device(), current, L"main.bin", {}), Answers(E_POINTER));
    // Succeeds only if none of the refused calls above closed the session.
    EXPECT_THAT(expert().endFirmware(device(), current), Answers(S_OK));
}

TEST_F(Firmware, AFailedOperationOrCloseIsReportedAndLosesNoSession) {
    startLab();
    for (const char* call : {"writeImage", "closeSession"}) {
        // The fault hits either the write or the close after it. Both must be reported with the
        // same translated status, and neither may leave a session open.
        const CallFault fault({.call = call, .status = -201418});
        EXPECT_THAT(expert().writeFirmware(device(), begin(), L"main.bin", {1}),
                    Answers(QVSYS_E_FIRMWARE_IMAGE_CORRUPT))
            << call;
        EXPECT_EQ(openSessions(), 0) << call;
    }
    const std::wstring session = begin();
    // The fault strikes once, although it stays in scope. The first attempt fails before the
    // session is given up, so the same handle works the second time.
    const CallFault noManager({.call = "queryInterface"});
    EXPECT_THAT(expert().endFirmware(device(), session), Answers(E_FAIL));
    EXPECT_THAT(expert().endFirmware(device(), session), Answers(S_OK));
}

TEST_F(Firmware, ABeginThatFailsKeepsTheCurrentSessionAndNoOther) {
    startLab();
    const std::wstring session = begin();
    {
        // The driver side can grant a session and the expert still fail to keep it. The count of 1
        // below shows that no such session is left behind.
        const CallFault tableRefuses({.call = "acquire"});
        EXPECT_FALSE(expert().beginFirmware(device()).succeeded());
    }
    editDevice("UsbDev", R"({"firmware": {"grantsSessions": false}})");
    EXPECT_THAT(expert().beginFirmware(device()), Answers(E_FAIL));
    EXPECT_EQ(openSessions(), 1);
    EXPECT_THAT(expert().endFirmware(device(), session), Answers(S_OK));
}

TEST_F(Firmware, OpenSessionsAreClosedWhenTheirItemGoes) {
    startLab();
    expert().itemIds().orThrow();
    // The id is taken before the removal, so that the item can still be addressed afterwards.
    const ItemId removed = device();
    begin();
    begin();
    expert().beginFirmware(id("NetChassis")).orThrow();
    rig::remove("UsbDev");
    // Removal is handled in the background, so the checks below make sense only after this
    // notification.
    ASSERT_TRUE(sink().waitFor(Change::kRemoved, removed));
    EXPECT_THAT(expert().properties(removed), Answers(QVSYS_E_ITEM_NOT_EXIST));
    // The one left belongs to NetChassis, which was not removed.
    EXPECT_EQ(openSessions(), 1);
}

TEST_F(Firmware, SessionsAndQueriesNeedARealDeviceWithAManager) {
    startLab();
    for (const auto& [name, code] :
         {std::pair("SimPxi", QVSYS_E_ITEM_SIMULATED), {"Dev1", E_NOTIMPL}, {"Onboard", E_NOTIMPL}}) {
        // Beginning and querying refuse an item with the same code: a simulated one as simulated,
        // one without a manager as not implemented.
        EXPECT_THAT(expert().beginFirmware(id(name)), Answers(code)) << name;
        EXPECT_THAT(expert().queryFirmware(id(name)), Answers(code)) << name;
    }
}

TEST_F(Firmware, AQueryGivesAPercentageOrNoneAndWordsAFailedUpdate) {
    startLab();
    // Values outside 0 to 100 become -1: 101 and -2 are both published that way, while 0 stays 0.
    for (const auto& [given, published] : {std::pair(0, 0), {101, -1}, {-2, -1}}) {
        editDevice("UsbDev", R"({"firmware": {"progress": )" + std::to_string(given) + "}}");
        EXPECT_EQ(expert().queryFirmware(device()).orThrow().progress, published);
    }
    editDevice("UsbDev", R"({"firmware": {"outcome": -201377}})");
    const Reply reply = expert().queryFirmware(device());
    EXPECT_THAT(reply, Answers(QVSYS_E_FIRMWARE_STATE));
    // The driver's own status is kept in the text, since the result code alone would not tell
    // which failure it was.
    EXPECT_THAT(reply.text, HasSubstr(L"-201377"));
}

}  // namespace
}  // namespace host
