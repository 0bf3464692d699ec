// A device's serial number, identity text and temperature sensors.
#include <cmath>

#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using DeviceAttributes = AttributesTest;

// Checks what a device publishes about its serial number and its temperature sensors. Sensor
// properties are indexed: the base tag belongs to the first sensor, and base plus 1 to the second.
// The tests edit the rig's sensors, request single tags and look at which values are renewed, kept
// or withdrawn.
constexpr std::uint32_t kCount = 0x1064000;
constexpr std::uint32_t kName = 0x1065000;
constexpr std::uint32_t kTemperature = 0x102E000;

TEST_F(DeviceAttributes, TheSerialNumberComesFromTheAttributeOfTheCategory) {
    startLab();
    EXPECT_TRUE(holds(read("Dev1"), {{0x1007000, L"01A2B3C4"}, {0x1075000, L"620-A01"}}));
    EXPECT_TRUE(holds(read("Chassis1Mod1"), {{0x1007000, L"03110001"}}));
    EXPECT_TRUE(holds(read("Dev1Acc0"), {{0x1007000, L"00ACC001"}}));
    EXPECT_TRUE(holds(read("Switch1Dev1Card2"), {{0x1007000, L"09160001"}}));

    rig::unplug("Dev1");
    // A device that has gone keeps both properties, but as empty text.
    EXPECT_TRUE(holds(read("Dev1"), {{0x1007000, L""}, {0x1075000, L""}}));
}

TEST_F(DeviceAttributes, SensorsAppearOnRequestAndAreNamedByKindAndNumber) {
    startLab();
    editDevice("Dev1", R"({"sensors": [{"number": 12, "lowest": -20, "highest": 85, "temperature": 36.5},
                                       {"kind": 1, "number": 7, "temperature": 41.25}]})");
    // Without a request for dynamic properties there is no sensor count at all. Requesting one
    // temperature then brings every property of both sensors.
    EXPECT_TRUE(lacks(expert().properties(id("Dev1")).orThrow(), {kCount}));
    EXPECT_TRUE(holds(ask("Dev1", {kTemperature + 1}), {{kCount, 2},
                                                        {kName, L"TempSensor12"},
                                                        {kTemperature, 36.5},
                                                        {0x1066000, -20.0},
                                                        {0x1067000, 85.0},
                                                        {0x1089000, -1},
                                                        {kName + 1, L"7"},
                                                        {kTemperature + 1, 41.25}}));
    EXPECT_FALSE(reportedChanged("Dev1"));
}

TEST_F(DeviceAttributes, AskingForNamesKeepsTheTemperaturesByPosition) {
    startLab();
    read("Dev1");
    editDevice("Dev1", R"({"sensors": [{"number": 4, "temperature": 1}, {"number": 5}, {"number": 6}]})");
    const Bag bag = ask("Dev1", {kName});
    // Only the names are read again, so position 0 has the new name TempSensor4 but still the 36.5
    // from the read before the edit, not 1. Position 2 had no earlier temperature and gives NaN.
    EXPECT_TRUE(holds(bag, {{kCount, 3}, {kName, L"TempSensor4"}, {kTemperature, 36.5}}));
    EXPECT_TRUE(std::isnan(bag.get<double>(kTemperature + 2)));
}

TEST_F(DeviceAttributes, ADeviceWithoutSensorsShowsTheTemperatureInTheStorage) {
    startLab();
    EXPECT_TRUE(holds(ask("UsbDev", {kCount}), {{kCount, 1}, {kName, L"TempSensor1"}, {kTemperature, 31.5}}));
}

TEST_F(DeviceAttributes, ATemperatureThatCannotBeHadIsNotANumber) {
    startLab(R"({"objects": {"Dev2": {"simulated": true}}})");
    for (const char* name : {"OldDev", "Dev2", "PxiDev"}) {
        // NaN is unequal to itself, so holds() could never match it and the test has to use isnan.
        EXPECT_TRUE(std::isnan(read(name).get<double>(kTemperature))) << name;
    }
}

TEST_F(DeviceAttributes, AFailedReadWithdrawsTheSensorsUntilOneSucceeds) {
    startLab();
    EXPECT_TRUE(lacks(read("Onboard"), {kCount}));
    for (const auto& [name, call] :
         {std::pair("Dev1", "getSensors"), {"Dev1", "readTemperatures"}, {"UsbDev", "get223B"}}) {
        // This read also proves recovery: in the second pass, Dev1 must have its sensors back
        // after the fault of the first.
        EXPECT_TRUE(read(name).has(kCount)) << call;
        const CallFault fault({.call = call});
        EXPECT_TRUE(lacks(read(name), {kCount, kName})) << call;
    }
    // Number 0 makes the whole reading fail, so the good sensor 1 is withdrawn as well.
    editDevice("Dev1", R"({"sensors": [{"number": 1}, {"number": 0}]})");
    EXPECT_TRUE(lacks(read("Dev1"), {kCount, kName}));
}

}  // namespace
}  // namespace host
