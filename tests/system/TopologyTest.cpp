// Which links each kind of product gets, and what they publish.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/system/LinkTest.h"

namespace host {
namespace {

using standin::CallFault;
namespace rig = standin::rig;

// Starts a simulated lab in each test and compares the link properties that its items publish with
// expected values. A link has two sides: the carrier publishes a kind and a name, and the item in
// it repeats them as its link kind and parent name, next to its own slot. The first tests check
// each side from tables. The later ones edit the rig while the lab runs and read again, to show
// that the published values follow.
constexpr std::uint32_t kCarrierKind = 0x1026000;
constexpr std::uint32_t kCarrierName = 0x1027000;

using Topology = LinkTest;

TEST_F(Topology, AnItemOnABusPublishesThatBus) {
    startLab();
    const std::map<std::string, std::uint32_t> kinds{
        {"Onboard", 0}, {"Dev1", 1},     {"PxiDev", 1}, {"Embedded", 1},   {"Switch1", 1},
        {"UsbDev", 2},  {"Chassis1", 2}, {"OldNet", 6}, {"NetChassis", 6}, {"Field1", 6},
    };
    for (const auto& [name, kind] : kinds) {
        expectPublished(name, {{kLinkKind, kind}});
        // Dev1, of kind 1, is compared by its kind alone, while UsbDev, of kind 2, must also lack
        // a parent and a slot.
        if (kind != 1) expectNotPublished(name, {kParentName, kSlot});
    }
}

TEST_F(Topology, AnItemInACarrierPublishesThatCarrierAndItsPlace) {
    struct Case {
        const char* name;
        std::uint32_t kind;
        const char* carrier;
        std::int32_t slot;
    };
    startLab();
    // The parent name has to equal the carrier's id, so each row names the carrier and the loop
    // turns that name into the id. A slot may be -1, as for Merx1.
    for (const Case& each : {
             Case{"Field1Bank2", 0, "Field1", 2},
             Case{"Merx1Mod4", 8, "Merx1", 4},
             Case{"Chassis1Mod3", 9, "Chassis1", 3},
             Case{"NetChassisMod1", 9, "NetChassis", 1},
             Case{"Switch1Dev1", 10, "Switch1", 1},
             Case{"Qub1Mod7", 11, "Qub1", 7},
             Case{"Dev1Acc0", 13, "Dev1", 0},
             Case{"Merx1", 13, "Dev2", -1},
             Case{"Qub1", 13, "Dev2", 1},
             Case{"Adapter1", 13, "PxiDev", 0},
             Case{"Switch1Dev1Card2", 15, "Switch1Dev1", 2},
         }) {
        expectPublished(each.name,
                        {{kLinkKind, each.kind}, {kParentName, id(each.carrier)}, {kSlot, each.slot}});
    }
    // This value is no fixed offset from the slot: it is 2 here in slot 3, and also 2 for
    // EmbeddedMod2 in slot 2.
    expectPublished("Chassis1Mod3", {{0x2045000, 2U}});
}

TEST_F(Topology, ACarrierPublishesItsKindAndItsPlaces) {
    struct Case {
        const char* name;
        std::uint32_t kind;
        std::int32_t places;
        std::int32_t firstPlace;
    };
    startLab(R"({"products": {"Weir-D2": {"capabilities": {"relvaneSlots": null}}}})");
    for (const Case& each : {
             Case{"Adapter1", 0, 0, 0},
             Case{"Field1", 0, 2, 1},
             Case{"Merx1", 8, 12, 1},
             Case{"Chassis1", 9, 4, 1},
             Case{"Switch1", 10, 4, 1},
             Case{"Qub1", 11, 20, 1},
             Case{"Dev1", 13, 2, 0},
             Case{"Switch1Dev1", 15, -1, 1},
         }) {
        // The carrier name is the item's own id, which ties both tables together: Chassis1 has
        // carrier kind 9, and Chassis1Mod3 has link kind 9 with the id of Chassis1 as its parent
        // name.
        expectPublished(each.name, {{kCarrierKind, each.kind}, {kCarrierName, id(each.name)}});
        expectPublished(each.name, {{0x100C000, each.places}, {0x103B000, each.firstPlace}});
    }
    expectNotPublished("UsbDev", {kCarrierKind, kCarrierName, 0x100C000, 0x103B000});
}

TEST_F(Topology, AnEmbeddedChassisAndItsModulesMeetByItsLinkName) {
    startLab();
    expectPublished("Embedded", {{kCarrierKind, 7U}, {0x100C000, 4}, {0x103B000, 1}});
    expectPublished("EmbeddedMod2",
                    {{kLinkKind, 7U}, {kSlot, 2}, {0x10A2000, 1U}, {0x10A3000, 1U}, {0x2045000, 2U}});

    // Unlike the carriers above, this one is not named by its id, so the name is read from the
    // chassis and then expected of the module.
    const auto name = read("Embedded").get<std::wstring>(kCarrierName);
    EXPECT_NE(name, id("Embedded"));
    expectPublished("EmbeddedMod2", {{kParentName, name}});

    // Changing the bus number renames the carrier. The module was not edited, yet it has to
    // publish the new name, or the two would no longer meet.
    rig::edit("Embedded", R"({"device": {"attributes": {"busNumber": 11}}})");
    const auto moved = read("Embedded").get<std::wstring>(kCarrierName);
    EXPECT_NE(moved, name);
    expectPublished("EmbeddedMod2", {{kParentName, moved}});
}

TEST_F(Topology, MerxModulesAndSwitchCardsAreFollowedAsTheyChange) {
    startLab();
    expectPublished("Switch1Dev1", {{0x1048000, 1}});

    // Card 2 moves to slot 1 in the same batch that puts a new card into slot 2, so the count of
    // Switch1Dev1 goes from 1 to 2.
    rig::Batch()
        .setAttribute("Merx1Mod4", 9509, "6")
        .setAttribute("Switch1Dev1Card2", 12122, "1")
        .add("Card", R"({"product": "Weir-C16", "parent": "Switch1Dev1", "slot": 2})")
        .commit();
    expectPublished("Merx1Mod4", {{kSlot, 6}});
    expectPublished("Switch1Dev1Card2", {{kSlot, 1}});
    expectPublished("Switch1Dev1", {{0x1048000, 2}});
}

TEST_F(Topology, AUsbDeviceKeepsTheLastInterfaceThatItGave) {
    startLab();
    expectPublished("Logger", {{0x101B000, 0U}});
    expectPublished("UsbDev", {{0x101B000, 2U}});

    // 0xFFFFFFFF does not count as an interface, so the 2 read before stays.
    rig::edit("UsbDev", R"({"device": {"attributes": {"usbInterface": "0xFFFFFFFF"}}})");
    expectPublished("UsbDev", {{0x101B000, 2U}});

    rig::edit("UsbDev", R"({"device": {"attributes": {"usbInterface": 5}}})");
    {
        // The rig already holds 5, but the read fails while this object lives. The 2 must survive
        // that, and the 5 appears once the scope has ended.
        const CallFault fault({.call = "getDeviceU32Attribute", .always = true});
        expectPublished("UsbDev", {{0x101B000, 2U}});
    }
    expectPublished("UsbDev", {{0x101B000, 5U}});
}

TEST_F(Topology, AProductThatNoLinkFitsBecomesNoItem) {
    const std::vector<std::pair<std::string, std::string>> products{
        {"device", R"({"bus": "vedo"})"},
        {"chassis", R"({"bus": "pci"})"},
        {"ostrelDevice", R"({"bus": "usb"})"},
        {"device", R"({"bus": "usb", "carries": "pci"})"},
        {"device", R"({"bus": "usb", "carries": 1})"},
    };
    for (const auto& [storageClass, capabilities] : products) {
        SCOPED_TRACE(capabilities);
        startLab(R"({"objects": {"Odd": {"product": "Odd"}}, "products": {"Odd": {"class": ")" +
                 storageClass + R"(", "capabilities": )" + capabilities + "}}}");
        EXPECT_FALSE(expert().properties(id("Odd")).succeeded());
        // Each product needs a lab of its own, so this one is stopped before the next pass starts
        // another.
        stop();
    }
}

}  // namespace
}  // namespace host
