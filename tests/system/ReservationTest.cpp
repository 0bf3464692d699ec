// Whether a network device can be reached, and who has reserved it.
#include <cstdint>
#include <string>
#include <tuple>

#include "tests/system/SystemTest.h"

namespace host {
namespace {

using standin::CallFault;
using testing::Contains, testing::ElementsAre, testing::FieldsAre, testing::IsEmpty, testing::Not;
namespace rig = standin::rig;

constexpr std::uint32_t kPresence = 0x1024000;
constexpr std::uint32_t kReachability = 0x2012000;
constexpr std::uint32_t kStatus = 0x2013000;
constexpr std::uint32_t kCommand = 0x2026000;

class Reservation : public SystemTest {
protected:
    using State = std::tuple<std::int32_t, std::int32_t, std::uint32_t>;

    /// Presence, reachability and reservation, as the item last learnt them.
    State known(const char* name) {
        const Bag item = expert().properties(id(name)).orThrow();
        return {item.get<std::int32_t>(kPresence), item.get<std::int32_t>(kReachability),
                item.get<std::uint32_t>(kStatus)};
    }

    State asked(const char* name) {
        EXPECT_THAT(expert().propertiesForTags(id(name), {kPresence}), Answers(S_OK));
        return known(name);
    }

    static void setReachable(const char* name, const std::string& reachable) {
        rig::edit(name, R"({"device": {"network": {"reachable": )" + reachable + "}}}");
    }
};

TEST_F(Reservation, OnlyARealNetworkDeviceInTheExpectedStoreHasOne) {
    const struct {
        const char* name;
        const char* patch;
    } cases[] = {
        {"UsbDev", "{}"},
        {"Field1", R"({"objects": {"Field1": {"simulated": true}}})"},
        {"Field1", R"({"backingStoreType": 2})"},
    };
    for (const auto& [name, patch] : cases) {
        SCOPED_TRACE(patch);
        startLab(patch);
        EXPECT_FALSE(read(name).has(kReachability) || read(name).has(kStatus));
        EXPECT_THAT(expert().dynamicTags(id(name)).orThrow(), Not(Contains(kPresence)));
        EXPECT_THAT(expert().validate(id(name), {{kStatus, 7000U}, {kCommand, 1U}}).orThrow(), IsEmpty());
        EXPECT_THAT(expert().apply(id(name), {{kStatus, 7000U}}), Answers(S_OK));
        EXPECT_EQ(rig::inspect(name, "/attributes/keepReserved"), "null");
        stop();
    }
}

TEST_F(Reservation, TheNetworkIsAskedOnlyOnRequest) {
    startLab();
    EXPECT_THAT(known("NetChassis"), FieldsAre(1, -1, 0U));
    EXPECT_THAT(asked("NetChassis"), FieldsAre(1, 1, 7000U));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("NetChassis")));
    EXPECT_THAT(asked("Field1"), FieldsAre(1, 1, 7001U));
    EXPECT_THAT(asked("OldNet"), FieldsAre(1, 1, 7002U));
    EXPECT_FALSE(read("NetChassis").has(kCommand));

    setReachable("NetChassis", "false");
    EXPECT_THAT(asked("NetChassis"), FieldsAre(0, 0, 7000U));

    rig::edit("OldNet", R"({"device": {"network": {"reservation": 7003}}})");
    EXPECT_THAT(asked("OldNet"), FieldsAre(1, 1, 7002U)) << "an answer of no known kind";

    const CallFault fault({.call = "getNetworkDeviceReservationStatus"});
    EXPECT_THAT(asked("OldNet"), FieldsAre(1, 1, 0U));
}

TEST_F(Reservation, ACommandReservesTakesOverOrReleases) {
    startLab();
    const struct {
        std::uint32_t command;
        const char* call;
        std::uint32_t status;
    } steps[] = {
        {2, "OldNet reserveNetworkDevice 1 3000", 7000},
        {0, "OldNet unreserveNetworkDevice 3000", 7001},
        {7, "OldNet reserveNetworkDevice 0 3000", 7000},
    };
    ASSERT_THAT(known("OldNet"), FieldsAre(1, -1, 0U));
    for (const auto& [command, call, status] : steps) {
        EXPECT_THAT(expert().validate(id("OldNet"), {{kCommand, command}}).orThrow(), ElementsAre(kCommand));
        EXPECT_THAT(expert().apply(id("OldNet"), {{kCommand, command}}), Answers(S_OK));
        EXPECT_THAT(rig::takeJournal(), ElementsAre(call));
        EXPECT_THAT(known("OldNet"), FieldsAre(1, 1, status));
        EXPECT_TRUE(sink().waitFor(Change::kChanged, id("OldNet")));
        sink().take();
    }
}

TEST_F(Reservation, ARefusedCommandFailsAndShowsWhy) {
    startLab();
    ASSERT_THAT(known("OldNet"), FieldsAre(1, -1, 0U));
    EXPECT_THAT(expert().apply(id("OldNet"), {{kCommand, 1U}}), Answers(QVSYS_E_TYPE_MISMATCH));
    EXPECT_THAT(known("OldNet"), FieldsAre(1, 1, 7002U));

    setReachable("OldNet", "false");
    EXPECT_THAT(expert().apply(id("OldNet"), {{kCommand, 2U}}), Answers(QVSYS_E_ITEM_NOT_PRESENT));
    EXPECT_THAT(known("OldNet"), FieldsAre(0, 0, 7002U));
}

TEST_F(Reservation, TheWishToKeepItIsSavedOrTheWriteFails) {
    startLab();
    const auto stored = [] { return rig::inspect("Field1", "/attributes/keepReserved"); };
    EXPECT_THAT(expert().write(id("Field1"), {{kStatus, 7000U}}), Answers(S_OK));
    EXPECT_EQ(stored(), "true");
    EXPECT_THAT(expert().write(id("Field1"), {{kStatus, 7001U}}), Answers(S_OK));
    EXPECT_EQ(stored(), "false");

    const CallFault fault({.call = "save"});
    EXPECT_THAT(expert().write(id("Field1"), {{kStatus, 7000U}}), Answers(E_FAIL));
    EXPECT_EQ(stored(), "false");
}

TEST_F(Reservation, AnActionOnTheDeviceShowsWhetherItCanBeReached) {
    startLab();
    const ItemId chassis = id("NetChassis");
    ASSERT_THAT(known("NetChassis"), FieldsAre(1, -1, 0U));

    setReachable("NetChassis", "false");
    EXPECT_THAT(expert().selfTest(chassis), Answers(QVSYS_E_ITEM_NOT_PRESENT));
    EXPECT_THAT(known("NetChassis"), FieldsAre(0, 0, 0U));
    EXPECT_TRUE(sink().waitFor(Change::kChanged, chassis));

    setReachable("NetChassis", "true");
    EXPECT_THAT(expert().reset(chassis), Answers(S_OK));
    EXPECT_THAT(known("NetChassis"), FieldsAre(1, 1, 0U));
}

TEST_F(Reservation, AnActionOnADeviceThatHasGoneLeavesItsStateUnknown) {
    startLab();
    expert().itemIds().orThrow();
    const ItemId chassis = id("NetChassis");
    ASSERT_THAT(asked("NetChassis"), FieldsAre(1, 1, 7000U));
    ASSERT_TRUE(sink().waitFor(Change::kChanged, chassis));
    sink().take();

    rig::unplug("NetChassis");
    ASSERT_TRUE(sink().waitFor(Change::kChanged, chassis));
    EXPECT_THAT(known("NetChassis"), FieldsAre(0, 1, 7000U));
    EXPECT_THAT(expert().selfTest(chassis), Answers(QVSYS_E_ITEM_NOT_PRESENT));
    EXPECT_THAT(known("NetChassis"), FieldsAre(0, -1, 0U));
}

}  // namespace
}  // namespace host
