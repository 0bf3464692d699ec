// The library that routes a device's signals, and the device's name in it.
#include "tests/system/attributes/AttributesTest.h"

namespace host {
namespace {

using Routing = AttributesTest;

constexpr std::uint32_t kLibrary = 0x16002000;
constexpr std::uint32_t kName = 0x16003000;

TEST_F(Routing, TheKindOfTheProductDecidesWhereTheNameComesFrom) {
    // The capabilities are overridden by product, so that one start covers names taken from the
    // device, a library without a name, and neither of the two.
    startLab(R"({"products": {
        "Rookery-4": {"capabilities": {"routing": 16067}, "device": {"attributes": {"routingName": "nest"}}},
        "Finch-8": {"capabilities": {"routing": 16066}},
        "Tern-90": {"capabilities": {"routing": 1, "routingLibrary": "abc"}},
        "Heron-410": {"capabilities": {"routingLibrary": "abc"}}}})");
    // Dev1 goes by its own device name, while UsbDev goes by one that differs from it.
    EXPECT_TRUE(holds(read("Dev1"), {{kLibrary, L"larkrouteu"}, {kName, L"Dev1"}}));
    EXPECT_TRUE(holds(read("UsbDev"), {{kLibrary, L"wrenrouteu"}, {kName, L"wren-a"}}));
    EXPECT_TRUE(holds(read("Chassis1"), {{kName, L"nest"}}));
    // The library name abc is published with a u at its end.
    EXPECT_TRUE(holds(read("OldNet"), {{kLibrary, L"abcu"}}));
    EXPECT_TRUE(lacks(read("OldNet"), {kName}));
    EXPECT_TRUE(lacks(read("Onboard"), {kLibrary, kName}));
    EXPECT_TRUE(lacks(read("PxiDev"), {kLibrary, kName}));
}

TEST_F(Routing, TheNameFollowsTheDevice) {
    startLab();
    read("Dev1");
    read("UsbDev");
    // Both changes are committed as one batch. The published name must follow the rename, and must
    // go when the device is unplugged.
    rig::Batch().rename("Dev1", "Scope").unplug("UsbDev").commit();
    EXPECT_TRUE(holds(read("Scope"), {{kName, L"Scope"}}));
    EXPECT_TRUE(lacks(read("UsbDev"), {kName}));
}

TEST_F(Routing, NoReaderIsOpenWhileTheDeviceIsAsked) {
    startLab();
    // The stand-in refuses a write to a thread that holds a reader.
    const CallHook write("getAttribute", [] { EXPECT_EQ(rig::tryCommit({}).problem, ""); });
    // The expected name is not the device's own, so it has to be asked for, and the empty commit
    // in the hook is tried during that call.
    EXPECT_TRUE(holds(expert().properties(id("UsbDev")).orThrow(), {{kName, L"wren-a"}}));
}

}  // namespace
}  // namespace host
