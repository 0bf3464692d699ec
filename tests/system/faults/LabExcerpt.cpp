/*
 * Parses the lab's JSON once, lists its hardware objects that are not simulated, and cuts out
 * excerpts by following names from entry to entry.
 */
#include "tests/system/faults/LabExcerpt.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "standin/rig/Rig.h"

namespace host {
namespace {

using Json = nlohmann::json;

const Json& lab() {
    static const Json json = Json::parse(std::ifstream(standin::rig::labPath()));
    return json;
}

}  // namespace

std::vector<std::string> labItems() {
    std::vector<std::string> names;
    for (const auto& [name, object] : lab().at("objects").items()) {
        const std::string kind = lab().at("products").at(object.at("product")).at("class");
        const bool isHardware = kind != "cable" && kind != "task" && kind != "channel";
        // An object without the flag counts as not simulated.
        if (isHardware && !object.value("iviSimulated", false)) names.push_back(name);
    }
    return names;
}

std::string labExcerpt(std::vector<std::string> objects) {
    Json rig = Json::object();
    while (!objects.empty()) {
        const std::string name = objects.back();
        objects.pop_back();
        for (const char* section : {"objects", "products", "remoteSystems"}) {
            // Skipping what is already copied ends the walk even when entries name each other in a
            // circle.
            if (!lab().at(section).contains(name) || rig[section].contains(name)) continue;
            const Json& entry = rig[section][name] = lab().at(section).at(name);
            // Flattening reaches strings at any depth, so whatever matches a name is pulled in,
            // reference or not.
            for (const Json& value : entry.flatten()) {
                if (value.is_string()) objects.push_back(value);
            }
        }
    }
    return rig.dump();
}

}  // namespace host
