/*
 * Builds a rig of a given size by copying a set of the lab's objects once for each bay. Each copy
 * is renamed along with its references, so that it points to neighbours in its own bay, and the
 * rest of the lab's description is kept.
 */
#include "bench/GeneratedRig.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "standin/rig/Rig.h"

namespace bench {
namespace {

using Json = nlohmann::json;

// clang-format off
constexpr auto kBay = std::to_array<std::string_view>({
    "Dev1", "Dev1Acc0", "Dev2", "OldDev", "Cable1", "PxiDev", "SimPxi", "SimPxiAcc0", "UsbDev",
    "Chassis1", "Chassis1Mod1", "Chassis1Mod3", "SimChassis", "SimChassisMod1", "Embedded", "EmbeddedMod2",
    "NetChassis", "NetChassisMod1", "Field1", "Field1Bank1", "Field1Bank2",
    "Merx1", "Merx1Mod4", "Switch1", "Switch1Dev1", "Switch1Dev1Card2",
});
// clang-format on
static_assert(kBay.size() == kItemsPerBay + 1, "the cable is no item");

std::string nameInBay(std::string_view name, std::size_t bay) {
    return "Bay" + std::to_string(bay) + '-' + std::string(name);
}

/// Makes an object name its neighbours in the bay, and sit in the bay's own PXI chassis.
void moveToBay(Json& value, std::size_t bay) {
    // Only a string that equals a name as a whole is changed: in bay 3, Dev1 becomes Bay3-Dev1.
    // Member keys stay as they are.
    if (value.is_string() && std::ranges::count(kBay, value.get<std::string>()) != 0) {
        value = nameInBay(value.get<std::string>(), bay);
    } else if (value.is_structured()) {
        if (value.contains("pxiChassis")) value["pxiChassis"] = bay;
        for (Json& member : value) moveToBay(member, bay);
    }
}

}  // namespace

std::string generateRig(std::size_t items) {
    Json rig = Json::parse(std::ifstream(standin::rig::labPath()));
    Json objects = Json::object();
    // The division drops a remainder: 100 and 110 items both give 4 bays, and Workbench then
    // rejects the 110.
    for (std::size_t bay = 1; bay <= items / kItemsPerBay; ++bay) {
        for (const std::string_view name : kBay) {
            // The assignment yields the new copy, so the lab's own object stays unchanged for the
            // next bay.
            moveToBay(objects[nameInBay(name, bay)] = rig.at("objects").at(name), bay);
        }
    }
    rig["objects"] = std::move(objects);
    return rig.dump();
}

}  // namespace bench
