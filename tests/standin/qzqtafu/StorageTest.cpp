#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "qzqtafu/Channels.h"
#include "qzqtafu/tCapabilitiesAccessor.h"
#include "standin/qzzelku/CallFaults.h"
#include "tests/standin/qzqtafu/LabTest.h"

namespace standin {
namespace {

using namespace nQZKVQ100;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

using StorageTest = LabTest;

TEST_F(StorageTest, WriterSeesItsWritesAndKeepsOnlyWhatItSaved) {
    const tSSGUID board = guidOf("Dev1");
    const tSSGUID chassis = guidOf("SimChassis");
    const tSSGUID module = guidOf("SimChassisMod1");
    std::string saved;
    {
        Writer writer(session_, status_);
        writer.setAttributeU32(board, tAttributeID{77}, 5, status_);
        writer.save(status_);
        saved = rig::snapshot();

        writer.setName(board, L"Scope", 0, status_);
        writer.deleteObject(chassis, 1, status_);
        EXPECT_EQ(Reader(session_, status_).getObjectGUIDFromName(tStorageClass{14798}, L"SCOPE", status_),
                  board);
        writer.getName(module, status_);
        EXPECT_EQ(takeCode(), -225500);
    }
    EXPECT_EQ(rig::snapshot(), saved);
    const Reader reader(session_, status_);
    tSSGUID holder;
    EXPECT_EQ(reader.getAttributeU32(board, tAttributeID{77}, status_), 5U);
    EXPECT_FALSE(reader.isNameInUse(tStorageClass{14798}, L"Scope", holder, status_));
    EXPECT_THAT(reader.getChildren(chassis, status_), ElementsAre(module));
}

TEST_F(StorageTest, ErrorInTheStatusKeepsHalfADeletionFromBeingSaved) {
    const std::string before = rig::snapshot();
    {
        Writer writer(session_, status_);
        writer.deleteObject(guidOf("OldDev"), 1, status_);
        writer.deleteObject(guidOf("Dev1"), 1, status_);
        writer.save(status_);
    }
    EXPECT_EQ(takeCode(), -223802);
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(StorageTest, ViewThatFailedToOpenFailsEveryCallAndHoldsNoLock) {
    const CallFault fault({.call = "openWriter", .status = -7});
    Writer writer(session_, status_);
    EXPECT_EQ(takeCode(), -7);
    EXPECT_EQ(writer.getName(guidOf("Dev1"), status_), L"");
    EXPECT_EQ(takeCode(), -229902);
    writer.save(status_);
    EXPECT_EQ(takeCode(), -229902);
    rig::unplug("Dev1");
}

TEST_F(StorageTest, RefusesWhatWouldHangARealDriver) {
    {
        const Reader reader(session_, status_);
        const Writer writer(session_, status_);
        EXPECT_EQ(takeCode(), -229901);
        std::vector<std::wstring> lines;
        nQZKVQA100::get2320(L"Dev1", lines, status_);
        EXPECT_EQ(takeCode(), -229901);
    }
    EXPECT_EQ(rig::usage().deadlocks, 2);
    rig::loadLab();
}

TEST_F(StorageTest, ReadersShareTheLockAndNeverSeeAnUnsavedWrite) {
    const tSSGUID board = guidOf("Dev1");
    const auto readName = [&] {
        tStatus2 status;
        return Reader(session_, status).getName(board, status);
    };
    {
        const Reader reader(session_, status_);
        EXPECT_EQ(std::async(std::launch::async, readName).get(), L"Dev1");
    }
    const std::jthread trials([&] {
        tStatus2 status;
        for (int i = 0; i < 500; ++i) Writer(session_, status).setName(board, L"Trial", 0, status);
    });
    for (int i = 0; i < 500; ++i) ASSERT_EQ(readName(), L"Dev1");
}

TEST_F(StorageTest, RefusesTakenAndMalformedNames) {
    const std::pair<const wchar_t*, int> cases[] = {
        {L"chassis1MOD1", -201028}, {L"a/b", -200552}, {L"_a", -200553}, {L"", -200554},
        {L"a ", -200555},           {L"DEV1", 0},      {L"Cable1", 0},   {L"Prüfstand 2", 0}};
    const tSSGUID board = guidOf("Dev1");
    for (const auto& [name, code] : cases) {
        Writer(session_, status_).setName(board, name, 0, status_);
        EXPECT_EQ(takeCode(), code) << name;
    }
    EXPECT_EQ(Reader(session_, status_).getUniqueName(tStorageClass{14810}, L"Dev1", status_), L"Dev3");
}

TEST_F(StorageTest, CablesAndConnectionsFollowANewNameButChannelsOnlyOnRequest) {
    Writer writer(session_, status_);
    writer.setName(guidOf("Dev2"), L"Scope", 0, status_);
    EXPECT_EQ(rig::inspect("Cable1", "/attributes/cableDevices"), R"(["Dev1","Scope"])");
    EXPECT_EQ(rig::inspect("Qub1", "/attributes/qubConnection"), R"("Scope")");

    writer.setName(guidOf("Logger"), L"Oven", 1, status_);
    std::vector<tSSGUID> channels;
    nStorageSessionMultiClass::appendDependentObjects(writer, guidOf("Oven"), tStorageClass{14795}, channels,
                                                      status_);
    EXPECT_THAT(channels, ElementsAre(guidOf("OvenTemp")));

    writer.setName(guidOf("Oven"), L"Kiln", 0, status_);
    EXPECT_TRUE(writer.isInIllegalState(guidOf("OvenTemp"), status_, status_));
    EXPECT_EQ(takeCode(), -229903);
}

TEST_F(StorageTest, MisplacedObjectIsIllegalAndCannotBeSaved) {
    struct Case {
        const char* object;
        std::uint32_t attribute;
        std::uint32_t value;
        int code;
    };
    const Case cases[] = {{"SimPxi", 9002, 2, -200109},        {"SimPxi", 9002, 4, 0},
                          {"Chassis1Mod1", 10680, 3, -200109}, {"Chassis1Mod1", 10680, 5, -201233},
                          {"Qub1", 9558, 2, -201233},          {"Qub1", 9558, 0, 0}};
    for (const auto& [object, attribute, value, code] : cases) {
        SCOPED_TRACE(testing::Message() << object << ' ' << value);
        Writer writer(session_, status_);
        writer.setAttributeU32(guidOf(object), tAttributeID{attribute}, value, status_);
        EXPECT_EQ(writer.isInIllegalState(guidOf(object), status_, status_), code != 0);
        EXPECT_EQ(takeCode(), code);
        writer.save(status_);
        EXPECT_EQ(takeCode(), code);
    }
}

TEST_F(StorageTest, BoardMovesBetweenCablesThatAreAsSimulatedAsItIs) {
    using namespace nStorageSessionYARVOCable;
    Writer writer(session_, status_);
    disconnectFromYARVOCable(writer, guidOf("Cable1"), guidOf("Dev1"), status_);
    connectToYARVOCable(writer, guidOf("Cable2"), guidOf("Dev1"), status_);
    EXPECT_FALSE(isConnectedToYARVOCable(writer, guidOf("Cable1"), guidOf("Dev1"), status_));
    EXPECT_TRUE(isConnectedToYARVOCable(writer, guidOf("Cable2"), guidOf("Dev1"), status_));

    connectToYARVOCable(writer, guidOf("Cable2"), guidOf("SimPxi"), status_);
    writer.isInIllegalState(guidOf("SimPxi"), status_, status_);
    EXPECT_EQ(takeCode(), -229904);
}

TEST_F(StorageTest, MissingValuesLeaveTheCallersDefault) {
    const Reader reader(session_, status_);
    EXPECT_EQ(reader.getAttributeU32(guidOf("Dev1"), tAttributeID{9001}, status_), 0U);
    EXPECT_EQ(takeCode(), 0);
    reader.getAttributeString(guidOf("Field1"), tAttributeID{10893}, status_);
    EXPECT_EQ(takeCode(), -200197);

    std::uint32_t value = 1;
    tCapabilitiesAccessor::getClassBoolAttribute({}, rig::classOf("Lark-620"), tAttributeID{12133}, value,
                                                 status_);
    EXPECT_EQ(takeCode(), -200197);
    EXPECT_EQ(value, 1U);
    tCapabilitiesAccessor::getClassBoolAttribute({}, rig::classOf("Finch-8"), tAttributeID{12133}, value,
                                                 status_);
    EXPECT_EQ(value, 0U);
}

TEST_F(StorageTest, FindsEveryClassOfAProductByTypeOrNumber) {
    const auto both = UnorderedElementsAre(rig::classOf("Clamp-37 wide"), rig::classOf("Clamp-37 narrow"));
    std::vector<tSSGUID> found;
    EXPECT_TRUE(tCapabilitiesAccessor::getClassIDsFromProductType({}, {L"clamp-37"}, found, status_));
    EXPECT_THAT(found, both);
    EXPECT_FALSE(tCapabilitiesAccessor::getClassIDsFromProductNumber({}, nQZQTAA100::tBusType{12586}, 0x4A17,
                                                                     0x7B37, found, status_));
    EXPECT_TRUE(tCapabilitiesAccessor::getClassIDsFromProductNumber({}, nQZQTAA100::tBusType{15874}, 0x4A17,
                                                                    0x7B37, found, status_));
    EXPECT_THAT(found, both);
}

}  // namespace
}  // namespace standin
