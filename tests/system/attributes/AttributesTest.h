// What the tests of the attribute parts share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/system/SystemTest.h"

namespace host {

using standin::CallFault, standin::CallHook;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty;
namespace rig = standin::rig;

/// The bag has each of these values, with its type.
inline testing::AssertionResult holds(const Bag& bag, const Properties& expected) {
    for (const auto& [tag, value] : expected) {
        if (bag.has(tag) && bag.value(tag) == value) continue;
        return testing::AssertionFailure()
               << standin::com::toHex(tag) << " is "
               << (bag.has(tag) ? testing::PrintToString(bag.value(tag)) : "missing") << ", not "
               << testing::PrintToString(value);
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult lacks(const Bag& bag, const Tags& tags) {
    const auto found = std::ranges::find_if(tags, [&](std::uint32_t tag) { return bag.has(tag); });
    if (found == tags.end()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << standin::com::toHex(*found) << " is there";
}

class AttributesTest : public SystemTest {
protected:
    /// The whole bag, with only these dynamic properties read again.
    Bag ask(std::string_view name, const Tags& tags) {
        return expert().propertiesForTags(id(name), tags).value;
    }

    /// Those of `tags` that the item reads on request.
    Tags dynamicAmong(std::string_view name, Tags tags) {
        const Tags dynamic = expert().dynamicTags(id(name)).orThrow();
        std::erase_if(tags, [&](std::uint32_t tag) { return std::ranges::count(dynamic, tag) == 0; });
        return tags;
    }

    static void editDevice(const std::string& name, const std::string& fields) {
        rig::edit(name, R"({"device": )" + fields + "}");
    }

    /// Whether the item has been reported as changed since the last call. Two workers deliver the
    /// notifications, so a late one can be missed, but none is ever made up.
    bool reportedChanged(std::string_view name) {
        EXPECT_THAT(expert().propertiesForTags(id("Onboard"), {0x1064000}, true),
                    Answers(QVSYS_E_REFRESH_PENDING));
        EXPECT_TRUE(sink().waitFor(Change::kChanged, id("Onboard")));
        return std::ranges::count(sink().take(), Notification{Change::kChanged, {id(name)}}) != 0;
    }
};

}  // namespace host
