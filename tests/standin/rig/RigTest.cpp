#include <windows.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "qzqtafu/tCapabilitiesAccessor.h"
#include "qzzelku/iDeviceTree.h"
#include "standin/qzcfghub/RemoteSystems.h"
#include "standin/qzqtafu/ChangeFeed.h"
#include "standin/rig/Rig.h"
#include "tests/standin/qzqtafu/LabTest.h"

namespace standin {
namespace {

using RigTest = LabTest;

std::uint32_t treeNodeCount() {
    std::int32_t status = 0;
    iDeviceTree& tree = *iDeviceTree::getDeviceTree();
    iDeviceTree::tNodeList* list = tree.listNodes(iDeviceTree::kNodeKindDevice, &status);
    const std::uint32_t count = list->count;
    tree.freeNodeList(list);
    return count;
}

/// Empty when none is registered.
std::wstring runtimeFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Halvern\\Panorel", 0, KEY_QUERY_VALUE, &key) != 0)
        return {};
    std::array<wchar_t, MAX_PATH> folder{};
    DWORD size = sizeof folder;
    RegQueryValueExW(key, L"CurrentQvsPath", nullptr, nullptr, reinterpret_cast<BYTE*>(folder.data()), &size);
    RegCloseKey(key);
    return folder.data();
}

TEST_F(RigTest, LabHasEveryServedClassEachOfASubscribedTypeAndNothingIllegal) {
    constexpr GUID kSubscribedTypes[] = {
        {0x4AEE07F0, 0x608E, 0x3FD2, {0x7A, 0x26, 0xB8, 0x20, 0x72, 0x14, 0xF2, 0x83}},
        {0x642EAEB9, 0xAA16, 0x3A36, {0xA6, 0xE3, 0xF7, 0xAB, 0xEE, 0x2F, 0xD5, 0x0D}},
        {0x291A27E9, 0xF917, 0x3E4C, {0x7A, 0x86, 0xE0, 0x06, 0xA9, 0xEB, 0x67, 0xC9}},
        {0x984A8180, 0x3AB4, 0x3DC1, {0xD6, 0x24, 0xAB, 0xCE, 0x49, 0xD9, 0xA7, 0xDB}},
        {0xBD95268D, 0x8AF7, 0x3AC4, {0x96, 0x97, 0x9F, 0xED, 0x9A, 0x8D, 0xC5, 0x1F}},
        {0xFD0CEC60, 0x8263, 0x383F, {0xD0, 0xAF, 0xC3, 0x36, 0x97, 0x15, 0x49, 0x9C}}};
    constexpr GUID kCableType{0x84972AE2, 0x2F19, 0x3A7E, {0xD2, 0x3B, 0x87, 0x92, 0x35, 0x26, 0xE5, 0x1C}};

    const Reader reader(session_, status_);
    const auto isType = [&](const tSSGUID& object, const GUID& type) {
        return nQZKVQ100::tCapabilitiesAccessor::isType({}, reader.getClassIDForObject(object, status_),
                                                        std::bit_cast<tSSGUID>(type), status_);
    };
    std::set<tStorageClass> classes;
    for (const rig::Identity& object : rig::servedObjects()) {
        SCOPED_TRACE(object.name);
        classes.insert(reader.getStorageClassForObject(object.guid, status_));
        EXPECT_EQ(std::ranges::count_if(kSubscribedTypes,
                                        [&](const GUID& type) { return isType(object.guid, type); }),
                  1);
        EXPECT_FALSE(reader.isInIllegalState(object.guid, status_, status_));
        EXPECT_NE(object.name, "IviDev");
    }
    EXPECT_EQ(classes.size(), 14U);
    EXPECT_TRUE(isType(guidOf("Cable1"), kCableType));
}

TEST_F(RigTest, FillsEveryStandInUntilItIsUnloaded) {
    const HMODULE runtime =
        LoadLibraryExW((runtimeFolder() + L"qvs.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(runtime, nullptr);
    FreeLibrary(runtime);
    EXPECT_THAT(remoteSystem(L"192.0.2.20").value().refusedAddresses, testing::ElementsAre(L"192.0.2.20"));

    const std::uint32_t nodes = treeNodeCount();
    rig::Batch().unplug("Dev1").remove("Dev2").commit();
    EXPECT_EQ(treeNodeCount(), nodes - 2);
    rig::plug("Dev1");
    EXPECT_EQ(treeNodeCount(), nodes - 1);

    rig::unload();
    EXPECT_FALSE(isStorageAvailable());
    const Reader reader(session_, status_);
    EXPECT_EQ(takeCode(), -229900);
    EXPECT_EQ(runtimeFolder(), L"");
    EXPECT_EQ(treeNodeCount(), 0U);
    EXPECT_THAT(remoteSystems(), testing::IsEmpty());
}

TEST_F(RigTest, MistakeNamesItsFieldAndLeavesTheOldRig) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\n\"password\": \"s3cret", "line 2: is not valid JSON"},
        {R"({"object": {}})", "object: is not a known field"},
        {R"({"products": {"Task": {"class": "job"}}})", "products.Task.class: is not a storage class"},
        {R"({"products": {"Burrow-2": {"builtIn": ["Burrow-2"]}}})",
         "products.Burrow-2.builtIn.0: does not fit into this product"},
        {R"({"objects": {"dev1": {"product": "Wren-21"}}})", "objects.dev1: has a name that is taken"},
        {R"({"refusedSubscription": {"class": "cable"}})",
         "refusedSubscription.class: is not a class of hardware"},
        {R"({"objects": {"Qub1": {"product": null}}})", "objects.Qub1.product: is missing"},
        {R"({"objects": {"Qub1": null}})", "objects.Qub1Mod7.parent: is not an object of this rig"},
        {R"({"objects": {"Qub1Mod7": {"parent": "Dev1"}}})",
         "objects.Qub1Mod7.parent: cannot carry this product"},
        {R"({"objects": {"Qub1Mod7": {"slot": -1}}})",
         "objects.Qub1Mod7.slot: must be an unsigned 32-bit number"},
        {R"({"objects": {"Qub1": {"attributes": {"colour": 1}}}})",
         "objects.Qub1.attributes.colour: is not a known attribute"},
        {R"({"objects": {"Qub1": {"device": {"selfCalibration": {"date": "2025-02-30"}}}}})",
         "objects.Qub1.device.selfCalibration.date: must be a date as YYYY-MM-DD"}};
    rig::rename("Dev1", "Scope");
    const std::string before = rig::snapshot();
    for (const auto& [patch, problem] : cases) {
        EXPECT_EQ(rig::tryLoadFile("rigs/lab.json", patch).problem, std::string("rigs/lab.json: ") + problem);
        EXPECT_EQ(rig::snapshot(), before);
    }
}

TEST(RigLoadTest, AMissingOrMalformedFileGetsOneLineAndLeavesTheStorageUnavailable) {
    const std::string malformed =
        (std::filesystem::temp_directory_path() / "morwen-malformed-rig.json").string();
    std::ofstream(malformed) << R"({"objects": {"Dev1": {"product": "Lark-620"}}, "colour": 1})";
    const std::pair<std::string, std::string> cases[] = {
        {"rigs/missing.json", "rigs/missing.json: cannot be read"},
        {malformed, malformed + ": colour: is not a known field"},
    };
    for (const auto& [path, problem] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_NE(quentaRigLoad(path.c_str()), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_THAT(said, testing::StartsWith(problem));
        EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
        EXPECT_TRUE(said.ends_with('\n')) << said;
        EXPECT_FALSE(isStorageAvailable()) << path;
    }
    std::filesystem::remove(malformed);
}

TEST_F(RigTest, BatchWithAMistakeChangesNothing) {
    const std::string before = rig::snapshot();
    rig::Batch batch;
    batch.remove("Dev2").edit("Dev1", R"({"device": {"leds": null}})").unplug("Nobody");
    EXPECT_THROW(batch.commit(), std::runtime_error);
    EXPECT_EQ(rig::snapshot(), before);
}

TEST_F(RigTest, AttributeGoesByNameOrNumberAndMayStateItsType) {
    rig::loadLab(R"({"objects": {"SimPxi": {"attributes": {"9002": 8, "4711": {"f64List": [1.5]}}}}})");
    rig::setAttribute("SimPxi", 9001, "null");
    EXPECT_EQ(rig::inspect("SimPxi", "/attributes"), R"({"4711":[1.5],"pxiSlot":8})");
}

TEST_F(RigTest, ReservationGoesByNameOrByTheNumberOfAnAnswerWithNone) {
    rig::loadLab(R"({"objects": {"OldNet": {"device": {"network": {"reservation": 7003}}}}})");
    EXPECT_EQ(rig::inspect("OldNet", "/device/network/reservation"), "7003");
    rig::edit("OldNet", R"({"device": {"network": {"reservation": 7000}}})");
    EXPECT_EQ(rig::inspect("OldNet", "/device/network/reservation"), R"("ours")");
}

TEST_F(RigTest, RemovedDeviceLeavesItsCableAndItsConnections) {
    rig::remove("Dev2");
    EXPECT_EQ(rig::inspect("Cable1", "/attributes/cableDevices"), R"(["Dev1"])");
    EXPECT_EQ(rig::inspect("Qub1", "/attributes"), "{}");
}

}  // namespace
}  // namespace standin
