#include <memory>

#include <gmock/gmock.h>

#include "qzqtafu/Calibration.h"
#include "qzqtafu/Channels.h"
#include "qzqtafu/DeviceInterfaces.h"
#include "qzqtafu/nDeviceAccessor.h"
#include "tests/standin/qzqtafu/LabTest.h"

namespace standin {
namespace {

using namespace nQZKVQA100;
using namespace nQZWQJ100;
using nQZYBJ100::tValue;
using testing::ElementsAre;

class DeviceTest : public LabTest {
protected:
    void connect(const char* device) {
        iDeviceClientFactory* factory =
            nDeviceClient::createDeviceClientFactory(session_, guidOf(device), status_);
        if (!factory) return;
        client_.reset(factory->createDeviceClient(session_, guidOf(device), status_));
        nDeviceClient::destroyDeviceClientFactory(factory, status_);
    }

    template <class Interface>
    Interface* query() {
        nQZXRJ100::tObject* object = client_->queryInterface(Interface::staticGetClass(), status_);
        return object ? static_cast<Interface*>(object->cast(Interface::___classID)) : nullptr;
    }

    std::unique_ptr<iDeviceClient> client_;
};

TEST_F(DeviceTest, OffersOnlyWhatTheDeviceHas) {
    connect("Onboard");
    EXPECT_EQ(takeCode(), -229823);
    connect("Dev1");
    EXPECT_NE(query<iLEDController>(), nullptr);
    EXPECT_EQ(query<iDeviceFirmwareManager2>(), nullptr);
    EXPECT_EQ(takeCode(), -89000);
}

TEST_F(DeviceTest, ClientNoticesThatItsDeviceHasGone) {
    connect("Dev1");
    rig::unplug("Dev1");
    std::vector<tTempSensorInfo> sensors;
    query<iDeviceTempSensor>()->getSensors(sensors, status_);
    EXPECT_EQ(sensors.size(), 2U);
    client_->reset(status_);
    EXPECT_EQ(takeCode(), -201003);

    rig::remove("Dev1");
    client_->selfTest(status_);
    EXPECT_EQ(takeCode(), -225500);
    EXPECT_THAT(rig::takeJournal(), testing::IsEmpty());
}

TEST_F(DeviceTest, AttributesKeepTheirTypeAndWritesAreJournalledInOrder) {
    connect("UsbDev");
    auto* writeable = query<iWriteableDeviceAttributes>();
    writeable->setAttribute(tAttributeID{12652}, L"ai1", tValue(3.5), status_);
    writeable->setAttribute(tAttributeID{12225}, L"", tValue(1U), status_);
    writeable->setAttribute(tAttributeID{12652}, L"ai1", tValue(1U), status_);
    EXPECT_EQ(takeCode(), -201266);
    EXPECT_THAT(rig::takeJournal(),
                ElementsAre("UsbDev setAttribute ai1 12652=3.5", "UsbDev setAttribute 12225=1"));

    tValue<double> level;
    query<iDeviceAttributes>()->getAttribute(tAttributeID{12652}, L"UsbDev/ai1", level, status_);
    EXPECT_EQ(level.get(), 3.5);
    query<iDeviceAttributes>()->getAttribute(tAttributeID{12652}, L"UsbDev/ai2", level, status_);
    EXPECT_EQ(takeCode(), -200197);
}

TEST_F(DeviceTest, FirmwareSessionCountsUntilItIsClosed) {
    connect("UsbDev");
    auto* manager = query<iDeviceFirmwareManager2>();
    iFirmwareSession* session = manager->openSession(1, 7, status_);
    const std::uint8_t image[] = {1, 2, 3};
    session->writeImage(0, L"main.bin", image, 3, status_);
    manager->closeSession(session, status_);
    EXPECT_THAT(rig::takeJournal(),
                ElementsAre("UsbDev openSession 1 7", "UsbDev writeImage 0 main.bin 3 6"));
    EXPECT_EQ(rig::inspect("UsbDev", "/device/firmware/progress"), "100");

    manager->openSession(0, 0, status_);
    client_.reset();
    EXPECT_EQ(rig::usage().firmwareSessions, 1);
    rig::loadLab();
}

TEST_F(DeviceTest, CalibrationPasswordIsCheckedAndNeverShown) {
    QVAPIChangeExtCalPassword(L"Dev1", L"guess", L"s3cret", status_);
    EXPECT_EQ(takeCode(), -200110);
    const std::string before = rig::snapshot();
    QVAPIChangeExtCalPassword(L"Dev1", L"lark", L"s3cret", status_);
    EXPECT_THAT(rig::snapshot(),
                testing::AllOf(testing::Ne(before), testing::Not(testing::HasSubstr("s3cret"))));
    EXPECT_THAT(rig::takeJournal(), ElementsAre("Dev1 QVAPIChangeExtCalPassword"));

    std::uint32_t session = 0;
    QVAPIInitExtCal(L"Dev1", L"lark", session, status_);
    EXPECT_EQ(takeCode(), -200110);
    QVAPIInitExtCal(L"Dev1", L"s3cret", session, status_);
    QVAPICloseExtCal(session, nQZKBJ100::tEndCalAction::kCancel, status_);

    tSSTimeAbsolute date;
    get1865("", L"Dev1", &date, status_);
    EXPECT_EQ(date.seconds, 2082844800LL + 1718452800);
}

TEST_F(DeviceTest, CalibrationsStayReadableWhileTheDeviceIsAway) {
    rig::unplug("Dev1");
    tSSTimeAbsolute date;
    get1865("", L"Dev1", &date, status_);
    EXPECT_EQ(date.seconds, 2082844800LL + 1718452800);
    std::uint32_t months = 0;
    get1868("", L"Dev1", months, status_);
    EXPECT_EQ(months, 24U);
    EXPECT_EQ(takeCode(), 0);

    set1865("", L"Dev1", date, status_);
    EXPECT_EQ(takeCode(), -201003);
}

TEST_F(DeviceTest, PowerUpStatesAreWrittenAllOrNone) {
    std::vector<std::wstring> names;
    std::vector<std::int32_t> numbers;
    QVAPISetPowerUpStatesDigital(L"", L"Dev1", {L"Dev1/port0/line0", L"Dev2/port0/line1"}, {8, 8}, status_);
    EXPECT_EQ(takeCode(), -201488);
    QVAPISetPowerUpStatesDigital(L"", L"Dev1", {L"Dev1/port0/line1"}, {9}, status_);
    QVAPIGetPowerUpStatesDigital(L"", L"Dev1", names, numbers, status_);
    EXPECT_THAT(numbers, ElementsAre(0, 9));

    std::wstring all;
    std::vector<double> values;
    QVAPISetSubsetPowerUpStatesWithOutputTypeStaticAO(L"", {L"Dev1/ao0"}, {-1.5}, {4}, status_);
    get231F(L"Dev1", names, status_);
    cpVectorToStringWc(names, all, status_);
    QVAPIGetSubsetPowerUpStatesWithOutputTypeStaticAO(L"", all, names, values, numbers, status_);
    EXPECT_THAT(values, ElementsAre(-1.5, 2.5));
    EXPECT_THAT(numbers, ElementsAre(4, 2));
}

TEST_F(DeviceTest, AnotherHostsReservationYieldsOnlyToATakeOver) {
    const tSSGUID device = guidOf("OldNet");
    nDeviceAccessor::reserveNetworkDevice({}, device, 0, 3000, status_);
    EXPECT_EQ(takeCode(), -201420);
    nDeviceAccessor::reserveNetworkDevice({}, device, 1, 3000, status_);
    EXPECT_EQ(nQZWXJ100::getNetworkDeviceReservationStatus(L"", device, 5000, status_), 7000U);

    rig::edit("OldNet", R"({"device": {"network": {"reachable": false}}})");
    EXPECT_FALSE(nDeviceAccessor::isNetworkDeviceReachable(session_, device, {}, 5000, status_));
    nDeviceAccessor::unreserveNetworkDevice({}, device, 3000, status_);
    EXPECT_EQ(takeCode(), -88705);
}

}  // namespace
}  // namespace standin
