// A PCI or PXI board: its place on the bus, its chassis and slot, and its trigger-bus cable.
#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>

#include "tests/system/LinkTest.h"

namespace host {
namespace {

using standin::CallFault;
using testing::Contains, testing::ElementsAre, testing::HasSubstr, testing::IsSupersetOf, testing::Not;
namespace rig = standin::rig;

// The value under this tag is the item id of the board's cable, or an empty string while it has
// none.
constexpr std::uint32_t kCable = 0x1043000;

using BoardLink = LinkTest;

// Gives the cable's side of the link as the storage holds it, as JSON text: a list of object
// names, not of ids. Comparing it with what the board publishes shows that both sides agree.
std::string boardsOn(const char* cable) {
    return rig::inspect(cable, "/attributes/cableDevices");
}

TEST_F(BoardLink, OnlyABoardThatIsReallyThereHasAPlaceOnTheBus) {
    // Without a place the first three values are an unsigned 0 and the last three a signed -1.
    const Properties nowhere{{0x1018000, 0U}, {0x1019000, 0U}, {0x101A000, 0U},
                             {0x1030000, -1}, {0x1031000, -1}, {0x1079000, -1}};
    // With one tree entry zero and the other null, 0x1030000 and 0x1031000 must read -1, yet
    // 0x1019000 still reads 13.
    startLab(R"({"objects": {"Dev2": {"device": {"tree": {"11": 0, "12": null}}}}})");
    expectPublished("Dev1", {{0x1018000, 3U}, {0x1019000, 12U}, {0x101A000, 1U}});
    expectPublished("Dev1", {{0x1030000, 7}, {0x1031000, 4}, {0x1079000, -1}});
    expectPublished("Dev2", {{0x1019000, 13U}, {0x1030000, -1}, {0x1031000, -1}});
    expectPublished("SimPxi", nowhere);

    // Dev1 has just been published with a place, so this also shows that the earlier values are
    // not kept once the board is gone.
    rig::unplug("Dev1");
    expectPublished("Dev1", nowhere);
}

TEST_F(BoardLink, OnlyAPxiBoardHasAChassisAndASlot) {
    startLab();
    expectPublished("PxiDev", {{kParentName, L"PXI1"}, {kSlot, 2}, {0x1048000, 1}, {0x107A000, 3U}});
    // No slot is -1, not 0, and no chassis is an empty string; the tags themselves are still
    // published.
    expectPublished("Dev1", {{kParentName, L""}, {kSlot, -1}, {0x1048000, -1}, {0x107A000, 0U}});
}

TEST_F(BoardLink, OnlyASimulatedBoardMovesToAnotherChassisOrSlot) {
    startLab();
    expert().itemIds().orThrow();
    EXPECT_THAT(validate("PxiDev", {{kParentName, L"PXI2"}}), Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(validate("PxiDev", {{kSlot, 7}}), Answers(QVSYS_E_VALIDATION_VALUE));
    // PXI1 is where the board already is, so only the slot differs, and that is enough to refuse a
    // real board.
    EXPECT_THAT(validate("PxiDev", {{kParentName, L"PXI1"}, {kSlot, 7}}), Answers(QVSYS_E_VALIDATION_VALUE));
    // Being simulated does not help here: slot 2 of PXI1 is held by PxiDev.
    EXPECT_THAT(expectRefused("SimPxi", {{kSlot, 2}}, QVSYS_E_VALIDATION_VALUE), HasSubstr(L"-200109"));

    // 4294967295 is the largest number that 32 bits hold; one more is refused as a malformed name
    // further down.
    for (const wchar_t* chassis : {L"PXI12", L"PXI4294967295"}) {
        const Bag request{{kParentName, chassis}, {kSlot, 7}};
        EXPECT_THAT(validate("SimPxi", request).value, ElementsAre(kParentName, kSlot));
        EXPECT_THAT(write("SimPxi", request), Answers(S_OK));
        expectPublished("SimPxi", request.values());
    }
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("SimPxi")));
}

TEST_F(BoardLink, ABoardMovesWhereItsNewChassisAndSlotTogetherAreFree) {
    // SimPxi starts in slot 3. InTheWay blocks slot 3 of PXI2, and Occupant blocks slot 7 of PXI4,
    // the first place asked for.
    startLab(R"({"objects": {
        "InTheWay": {"product": "Heron-410", "simulated": true, "attributes": {"pxiChassis": 2, "pxiSlot": 3}},
        "Occupant": {"product": "Heron-410", "simulated": true, "attributes": {"pxiChassis": 4, "pxiSlot": 7}}}})");
    const Answer<Tags> refused = validate("SimPxi", {{kParentName, L"PXI4"}, {kSlot, 7}});
    EXPECT_THAT(refused, Answers(QVSYS_E_VALIDATION_VALUE));
    EXPECT_THAT(refused.text, HasSubstr(L"-200109"));

    // Slot 7 of PXI2 is free, but slot 3 is not. Applying the chassis first and the slot
    // afterwards would pass through PXI2 slot 3 and fail there, so the two values have to be
    // judged as a pair.
    const Bag request{{kParentName, L"PXI2"}, {kSlot, 7}};
    EXPECT_THAT(validate("SimPxi", request).value, ElementsAre(kParentName, kSlot));
    EXPECT_THAT(write("SimPxi", request), Answers(S_OK));
    expectPublished("SimPxi", request.values());
}

TEST_F(BoardLink, ABoardThatChangesOnlyItsChassisOrOnlyItsSlotIsJudgedInItsNewPlace) {
    // SimPxi is in slot 3 of PXI1.
    startLab(R"({"objects": {
        "InTheWay": {"product": "Heron-410", "simulated": true, "attributes": {"pxiChassis": 2, "pxiSlot": 3}}}})");
    // The request names no slot, so the board keeps slot 3, which InTheWay holds in PXI2.
    EXPECT_THAT(expectRefused("SimPxi", {{kParentName, L"PXI2"}}, QVSYS_E_VALIDATION_VALUE),
                HasSubstr(L"-200109"));

    EXPECT_THAT(validate("SimPxi", {{kParentName, L"PXI4"}}).value, ElementsAre(kParentName));
    EXPECT_THAT(write("SimPxi", {{kParentName, L"PXI4"}}), Answers(S_OK));
    // Only the slot is given now, so it is combined with PXI4, the chassis written just before.
    EXPECT_THAT(validate("SimPxi", {{kSlot, 6}}).value, ElementsAre(kSlot));
    EXPECT_THAT(write("SimPxi", {{kSlot, 6}}), Answers(S_OK));
    expectPublished("SimPxi", {{kParentName, L"PXI4"}, {kSlot, 6}});
}

TEST_F(BoardLink, AChassisNameIsPxiAndANumberThatFitsThirtyTwoBits) {
    startLab();
    // The last two would slip through if the number wrapped: 4294967296 is 2^32 and would become 0
    // in 32 bits, and 18446744073709551618 is 2^64 + 2 and would become 2 in 64 bits.
    for (const wchar_t* name : {L"", L"pxi2", L"PCI2", L"PXI", L"PXI2a", L"PXI-2", L"PXI -2",
                                L"PXI4294967296", L"PXI18446744073709551618"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_THAT(expectRefused("SimPxi", {{kParentName, name}, {kSlot, 7}}, E_FAIL), HasSubstr(L"-50150"));
    }
}

TEST_F(BoardLink, OnlyABoardThatTakesACablePublishesExportsAndAcceptsOne) {
    startLab();
    expectPublished("Dev1", {{0x1041000, 1}, {0x1042000, 1U}, {kCable, id("Cable1")}});
    // PxiDev takes a cable but has none, so the tag is there with an empty value. Switch1 below
    // takes none, and there the tag is missing altogether.
    expectPublished("PxiDev", {{0x1041000, 1}, {0x1042000, 1U}, {kCable, L""}});
    EXPECT_THAT(expert().exportTags(id("Dev1")).value, IsSupersetOf({0x1041000U, 0x1042000U, kCable}));

    expectNotPublished("Switch1", {0x1041000, 0x1042000, kCable});
    EXPECT_THAT(expert().exportTags(id("Switch1")).value, Not(Contains(kCable)));
    EXPECT_THAT(validate("Switch1", {{kCable, id("Cable2")}}), Answers(QVSYS_E_VALIDATION_VALUE));
}

TEST_F(BoardLink, ABoardMovesBetweenCablesAndACableGoesWithItsLastBoard) {
    startLab();
    const Bag request{{kCable, id("Cable2")}};
    EXPECT_THAT(validate("Dev1", request).value, ElementsAre(kCable));
    // One write changes two cables: Dev1 leaves the list of Cable1 and enters that of Cable2.
    EXPECT_THAT(write("Dev1", request), Answers(S_OK));
    expectPublished("Dev1", request.values());
    EXPECT_EQ(boardsOn("Cable1"), R"(["Dev2"])");
    EXPECT_EQ(boardsOn("Cable2"), R"(["Dev1"])");

    // After the move Dev2 is the last board on Cable1, so taking it off deletes the cable object
    // as well.
    EXPECT_THAT(validate("Dev2", {{kCable, L""}}), Answers(S_OK));
    EXPECT_THAT(write("Dev2", {{kCable, L""}}), Answers(S_OK));
    expectPublished("Dev2", {{kCable, L""}});
    EXPECT_FALSE(rig::contains("Cable1"));
}

TEST_F(BoardLink, AChangedCableIsAnnouncedAsAChangeOfItsBoards) {
    // The rescan would announce a board that is no item as removed.
    startLab(R"({"objects": {"IviDev": null}})");
    expert().itemIds().orThrow();
    // A dynamic read would send a notification of its own.
    ASSERT_EQ(expert().properties(id("Dev2")).orThrow().get<std::wstring>(kCable), id("Cable1"));
    // This drops Dev2 from the list without going through the expert. Only the cable object
    // changes in the storage, but the notification has to name the board.
    rig::setAttribute("Cable1", 9543, R"(["Dev1"])");

    ASSERT_TRUE(sink().waitFor(Change::kChanged, id("Dev2")));
    EXPECT_THAT(sink().take(), testing::Each(testing::Field(&Notification::change, Change::kChanged)));
    expectPublished("Dev2", {{kCable, L""}});
}

TEST_F(BoardLink, AskingForItsOwnCableInAnyLetterCaseChangesNothing) {
    // With Dev1 as its only board, Cable1 would be deleted if the write took the board off and put
    // it back, and the snapshot would show it.
    startLab(R"({"objects": {"Cable1": {"attributes": {"cableDevices": ["Dev1"]}}}})");
    std::wstring lowerCase = id("Cable1");
    std::ranges::transform(lowerCase, lowerCase.begin(), [](wchar_t each) {
        return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(each)));
    });
    // Were there no capital letter in the id, both passes of the loop would test the same text.
    ASSERT_NE(lowerCase, id("Cable1"));

    const std::string before = rig::snapshot();
    for (const std::wstring& cable : {id("Cable1"), lowerCase}) {
        // The tag counts as handled even though there is nothing to change.
        EXPECT_THAT(validate("Dev1", {{kCable, cable}}).value, ElementsAre(kCable));
        EXPECT_THAT(write("Dev1", {{kCable, cable}}), Answers(S_OK));
    }
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(BoardLink, OnlyAnUnusedCableTakesOnTheSimulationOfItsBoard) {
    startLab();
    EXPECT_THAT(expectRefused("SimPxi", {{kCable, id("Cable1")}}, E_FAIL), HasSubstr(L"-229904"));

    // Cable2 has no board yet, so it becomes simulated along with SimPxi. Cable1 already has
    // boards and refuses.
    EXPECT_THAT(write("SimPxi", {{kCable, id("Cable2")}}), Answers(S_OK));
    EXPECT_EQ(rig::inspect("Cable2", "/simulated"), "true");
}

TEST_F(BoardLink, ABoardThatCannotJoinTheNewCableStaysOnTheOldOne) {
    // Dev1 has to be alone on Cable1: only then does leaving it delete the cable, which makes the
    // deleteObject fault below reachable.
    startLab(R"({"objects": {"Cable1": {"attributes": {"cableDevices": ["Dev1"]}}}})");
    expectRefused("Dev1", {{kCable, L"Cable2"}}, E_FAIL);
    expectRefused("Dev1", {{kCable, L"{00000000-0000-0000-0000-000000000000}"}}, QVSYS_E_VALIDATION_VALUE);
    expectRefused("Dev1", {{kCable, kUnknownId}}, QVSYS_E_ITEM_NOT_EXIST);

    // Each pass makes one call of the move fail every time it is made; the fault ends with its
    // pass, so no two of them mix.
    for (const char* call :
         {"openWriter", "appendObjectsForStorageClass", "isConnectedToYARVOCable", "disconnectFromYARVOCable",
          "getAttributeStringVtr", "deleteObject", "connectToYARVOCable"}) {
        SCOPED_TRACE(call);
        const CallFault fault({.call = call, .status = -50256, .always = true});
        expectRefused("Dev1", {{kCable, id("Cable2")}}, E_NOTIMPL);
    }
}

}  // namespace
}  // namespace host
