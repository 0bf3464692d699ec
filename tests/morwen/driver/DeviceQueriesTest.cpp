#include <array>
#include <bit>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "expkit/com/HResultException.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/tLocalStorageSession.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/qzzelku/PluggedDevice.h"
#include "standin/rig/Rig.h"
#include "tests/morwen/driver/Statuses.h"

namespace nQZMorwen100::nDeviceQueries {
namespace {

using standin::CallFault;
using testing::ElementsAre;
using testing::IsEmpty;
namespace rig = standin::rig;

class DeviceQueries : public testing::Test {
protected:
    void load(std::string_view patch = {}) {
        session_.reset();
        rig::loadLab(patch);
        session_.emplace();
    }

    /// Loads a rig whose product "Odd" has this category.
    tSSGUID productOf(int category) {
        load(R"({"products": {"Odd": {"class": "device", "capabilities": {"category": )" +
             std::to_string(category) + "}}}}");
        return rig::classOf("Odd");
    }

    iStorageSession* session() { return session_.value().get(); }

    std::unique_ptr<iDeviceClient> clientOf(std::string_view name) {
        return checked(
            [&](tStatus2& status) { return createDeviceClient(session(), rig::guidOf(name), status); });
    }

    void SetUp() override { load(); }
    void TearDown() override {
        session_.reset();
        EXPECT_EQ(rig::usage(), standin::Usage{});
        EXPECT_EQ(standin::deviceObserverCount(), 0U);
    }

private:
    rig::Scope rig_;
    std::optional<tLocalStorageSession> session_;
};

TEST_F(DeviceQueries, ACapabilityThatCannotBeReadGivesItsDefault) {
    const tSSGUID finch = rig::classOf("Finch-8");
    EXPECT_FALSE(getClassBoolAttribute(finch, tAttributeID{12133}, true));
    EXPECT_EQ(getClassStringAttribute(finch, tAttributeID{12261}, L"none"), L"Ambrel Works");

    EXPECT_TRUE(getClassBoolAttribute(finch, tAttributeID{12134}, true));
    EXPECT_EQ(getClassU32Attribute(finch, tAttributeID{12262}, 7), 7U);
    EXPECT_EQ(getClassStringAttribute(kNullGuid, tAttributeID{12261}, L"none"), L"none");
    EXPECT_EQ(getCategory(kNullGuid), tStorageClass{14794});
    EXPECT_EQ(getBusKind(kNullGuid), tBusType{12588});
}

TEST_F(DeviceQueries, TheCategoryDecidesTheGroupsAndWhatMayBeDeleted) {
    // A and B are the groups and F the flag. Then what may be deleted: a present, an absent and a simulated
    // object.
    const std::pair<int, std::string> cases[] = {
        {14798, "-BF -as"}, {14802, "A-F -as"}, {14803, "-BF -as"}, {14804, "-B- -as"}, {14805, "A-F -as"},
        {14806, "-BF -as"}, {14807, "A-F -as"}, {14810, "ABF -as"}, {14811, "-BF -as"}, {15867, "ABF -as"},
        {15868, "-B- ---"}, {15869, "-BF --s"}, {16149, "-BF -as"}, {16150, "-B- -as"}, {20000, "--F pas"},
    };
    for (const auto& [category, expected] : cases) {
        const tSSGUID product = productOf(category);
        const auto mark = [](bool holds, char letter) { return holds ? letter : '-'; };
        const auto deletable = [&](const char* name) {
            const tSSGUID object = rig::guidOf(name);
            return isDeletable(openReader(session()), object, product, tIgnoredStatus());
        };
        const std::string found{mark(isCategoryGroupA(product), 'A'), mark(isCategoryGroupB(product), 'B'),
                                mark(getCategoryFlag(product), 'F'),  ' ',
                                mark(deletable("Dev1"), 'p'),         mark(deletable("OldDev"), 'a'),
                                mark(deletable("SimPxi"), 's')};
        EXPECT_EQ(found, expected) << category;
    }
}

TEST_F(DeviceQueries, ACategoryThatCannotBeCreatedIsUnexpected) {
    for (const int category : {14794, 14795, 14796, 14797, 14799, 14800, 14801, 14808, 14809, 16033}) {
        const tSSGUID product = productOf(category);
        EXPECT_THROW(getCategoryFlag(product), expkit::UnexpectedException) << category;
        EXPECT_THROW(isDeletable(openReader(session()), kNullGuid, product, tIgnoredStatus()),
                     expkit::UnexpectedException);
    }
}

TEST_F(DeviceQueries, OnlyTheQuestionOfSimulationSwallowsItsFailure) {
    const tSSGUID simulated = rig::guidOf("SimPxi");
    const auto thrownWith = [](const char* call, auto query) {
        const CallFault fault({.call = call, .status = -9});
        return thrownBy(query).code;
    };
    EXPECT_EQ(thrownWith("isSimulated", [&] { EXPECT_FALSE(isSimulated(session(), simulated)); }), 0);
    EXPECT_EQ(thrownWith("openReader", [&] { isSimulated(session(), simulated); }), -9);
    EXPECT_EQ(thrownWith("getName", [&] { getDeviceName(session(), simulated); }), -9);
    EXPECT_EQ(thrownWith("getHostURL", [&] { isBackingStoreType(session()); }), -9);

    EXPECT_TRUE(isBackingStoreType(session()));
    load(R"({"backingStoreType": 2})");
    EXPECT_FALSE(isBackingStoreType(session()));
}

TEST(ProductName, GetsTheMakersPrefixOnce) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"", L""},
                                                               {L"Lark", L"QZ Lark"},
                                                               {L"QZ Lark", L"QZ Lark"},
                                                               {L"QZ-9", L"QZ-9"},
                                                               {L"qz 9", L"QZ qz 9"}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(getDisplayProductName(text), shown);
}

TEST_F(DeviceQueries, AProductWithoutAClientIsNoFailureButABrokenOneIs) {
    EXPECT_EQ(clientOf("Onboard"), nullptr);
    EXPECT_THROW(createDeviceClient(nullptr, kNullGuid, tIgnoredStatus()), expkit::UnexpectedException);
    for (const char* call : {"createDeviceClientFactory", "createDeviceClient"}) {
        const CallFault fault({.call = call, .status = -9});
        EXPECT_EQ(thrownBy([&] { clientOf("Dev1"); }).code, -9) << call;
    }
}

TEST_F(DeviceQueries, TheFirmwareAttributesNeedTheirInterface) {
    const auto client = clientOf("UsbDev");
    tStatus2 status;
    EXPECT_EQ(getDeviceStringAttribute12224(client.get()), L"2.4.1");
    EXPECT_THAT(getDeviceStringVectorAttribute12427(client.get()), ElementsAre(L"boot 1.0", L"main 2.4.1"));
    EXPECT_FALSE(getDeviceBoolAttribute12225(client.get(), status));
    setDeviceAttribute12225(client.get(), 1, status);
    EXPECT_TRUE(getDeviceBoolAttribute12225(client.get(), status));

    const CallFault missing({.call = "queryInterface", .status = -89000, .always = true});
    for (iDeviceClient* lacking : {client.get(), static_cast<iDeviceClient*>(nullptr)}) {
        tStatus2 reading, writing;
        EXPECT_EQ(getDeviceStringAttribute12224(lacking), L"");
        EXPECT_THAT(getDeviceStringVectorAttribute12427(lacking), IsEmpty());
        EXPECT_FALSE(getDeviceBoolAttribute12225(lacking, reading));
        setDeviceAttribute12225(lacking, 0, writing);
        EXPECT_EQ(reading.code, -200197);
        EXPECT_EQ(writing.code, -200197);
    }
}

TEST_F(DeviceQueries, LinkWidthsComeFromTheDeviceTree) {
    tStatus2 status;
    const auto read = [&](const char* name, std::uint32_t attribute) {
        return getDeviceU32Attribute(session(), nullptr, rig::guidOf(name), tAttributeID{attribute}, status);
    };
    EXPECT_EQ(read("Dev1", 12502), 7U);
    EXPECT_EQ(read("Dev1", 12503), 4U);
    EXPECT_EQ(read("Dev1", 9000), 12U);
    EXPECT_EQ(status.code, 0);

    EXPECT_EQ(read("OldDev", 12502), 0U);
    EXPECT_EQ(status.code, -200220);
}

TEST_F(DeviceQueries, ADeviceThatIsUnpluggedDuringATreeReadWaitsForIt) {
    const tSSGUID guid{{1, 2, 3, 4}};
    const auto bytes =
        std::bit_cast<std::array<std::uint8_t, 24>>(std::array<std::uint32_t, 6>{0, 0, 1, 2, 3, 4});
    std::optional<standin::PluggedDevice> device;
    device.emplace(standin::DeviceDescription{.attributes = {{18756, {bytes.begin(), bytes.end()}}},
                                              .properties = {{12, 7}}});

    std::promise<void> removing;
    std::jthread unplugging;
    const standin::CallHook removal("onDeviceRemoved", [&] { removing.set_value(); });
    const standin::CallHook read("getU32Property", [&] {
        unplugging = std::jthread([&] { device.reset(); });
        removing.get_future().wait();
    });
    EXPECT_EQ(getDeviceTreeU32(guid, 12, tIgnoredStatus()), 7U);
}

TEST_F(DeviceQueries, ALinkNameFallsBackOnTheStorageAndThenOnTheIdentifier) {
    rig::edit("Embedded", R"({"attributes": {"busNumber": "0x111", "deviceNumber": 5}})");
    const auto linkName = [&](const char* name, std::size_t failingRead) {
        const CallFault fault({.call = "getDeviceU32Attribute", .nth = failingRead});
        return getLinkName(session(), nullptr, rig::guidOf(name));
    };
    EXPECT_EQ(linkName("Embedded", 4), L"vamo:0A:1B:02");
    EXPECT_EQ(linkName("Embedded", 3), L"vamo:11:05:02");
    EXPECT_EQ(linkName("Embedded", 1), L"vamo:11:05:00");
    EXPECT_EQ(linkName("Chassis1", 1), rig::idOf("Chassis1"));
    EXPECT_EQ(linkName("SimChassis", 4), rig::idOf("SimChassis"));
}

TEST_F(DeviceQueries, PoweredSensorsAreTheChannelsThatKnowTheAttribute) {
    tStatus2 status;
    tDeviceRecord device(status);
    const tItemSubject subject{
        {.session = session()}, device, rig::guidOf("UsbDev"), rig::classOf("Wren-21")};
    EXPECT_THAT(getPoweredSensorNames(subject, status), IsEmpty());

    device.client = clientOf("UsbDev");
    const CallFault anotherError({.call = "getAttribute", .status = -9});
    EXPECT_THAT(getPoweredSensorNames(subject, status), ElementsAre(L"ai0", L"ai1"));
    EXPECT_EQ(status.code, 0);

    EXPECT_THAT(processNameList({L"Dev1/port0/line1", L"ai0"}), ElementsAre(L"port0/line1", L"ai0"));
}

}  // namespace
}  // namespace nQZMorwen100::nDeviceQueries
