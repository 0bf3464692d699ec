#include <gmock/gmock.h>

#include "qzqtafu/tStorageSandbox.h"
#include "tests/standin/qzqtafu/LabTest.h"

namespace standin {
namespace {

using namespace nQZKVQ100;
using namespace nQZKVQ100::nStorageSessionMultiClass;

class SandboxTest : public LabTest {
protected:
    /// The sandbox's copy of an object of the lab.
    tSSGUID copyOf(const char* name) {
        return sandbox_.getMatchingObjectGUIDFromInMemoryStorage(guidOf(name), status_);
    }

    /// Creates and saves a simulated product, and answers with it and its children. The product is found by
    /// its name, as its GUID changes when it is saved.
    std::vector<tSSGUID> create(const char* product, const char* carrier = nullptr, int slot = 0) {
        Writer writer(copy_, status_);
        const tSSGUID made =
            carrier ? createModuleProduct(writer, rig::classOf(product), copyOf(carrier), slot, status_)
                    : createProduct(writer, rig::classOf(product), true, status_);
        if (made == tSSGUID{}) return {};
        const tStorageClass storageClass = writer.getStorageClassForObject(made, status_);
        const std::wstring name = writer.getName(made, status_);
        writer.save(status_);
        const tSSGUID saved = writer.getObjectGUIDFromName(storageClass, name, status_);
        std::vector<tSSGUID> sources = writer.getChildren(saved, status_);
        sources.insert(sources.begin(), saved);
        return sources;
    }

    tStorageSandbox sandbox_{session_, {}, 0, 1, status_};
    iStorageSession* copy_ = sandbox_.getActualSandboxStorageSessionPtr(status_);
    const std::string before_ = rig::snapshot();
};

TEST_F(SandboxTest, KeepsItsSavesToItselfUntilTheyAreSynchronized) {
    const std::vector<tSSGUID> sources = create("Burrow-2");
    EXPECT_EQ(Reader(copy_, status_).getName(sources.at(0), status_), L"Field2");
    EXPECT_EQ(rig::snapshot(), before_);

    sandbox_.synchronize(sources, status_);
    EXPECT_NE(guidOf("Field2"), sources.at(0));
    EXPECT_THAT(Reader(session_, status_).getChildren(guidOf("Field2"), status_),
                testing::UnorderedElementsAre(guidOf("Field2Bank1"), guidOf("Field2Bank2")));
    EXPECT_EQ(rig::inspect("Field2Bank2", "/simulated"), "true");
}

TEST_F(SandboxTest, GivesItsCopiesAndWhatItSavesGuidsOfTheirOwn) {
    const tSSGUID copied = copyOf("SimChassis");
    EXPECT_NE(copied, guidOf("SimChassis"));
    EXPECT_EQ(Reader(copy_, status_).getName(copied, status_), L"SimChassis");
    Reader(copy_, status_).getName(guidOf("SimChassis"), status_);
    EXPECT_EQ(takeCode(), -225500);

    Writer writer(copy_, status_);
    const tSSGUID made = createModuleProduct(writer, rig::classOf("Pipit-11"), copied, 2, status_);
    const tStorageClass storageClass = writer.getStorageClassForObject(made, status_);
    writer.save(status_);
    writer.getName(made, status_);
    EXPECT_EQ(takeCode(), -225500);
    const tSSGUID saved = writer.getObjectGUIDFromName(storageClass, L"SimChassisMod2", status_);
    EXPECT_EQ(writer.getParent(saved, status_), copied);
}

TEST_F(SandboxTest, ModuleNeedsACarrierOfItsKind) {
    EXPECT_THAT(create("Pipit-11"), testing::IsEmpty());
    EXPECT_THAT(create("Pipit-11", "Merx1", 2), testing::IsEmpty());
    EXPECT_THAT(create("Clamp-37 narrow", "UsbDev", 0), testing::IsEmpty());

    sandbox_.synchronize(create("Clamp-37 narrow", "Dev1", 1), status_);
    EXPECT_EQ(rig::inspect("Dev1Acc1", "/attributes"),
              R"({"accessoryConnection":"Dev1","accessoryPosition":1,"accessoryProduct":"Clamp-37"})");
}

TEST_F(SandboxTest, OccupiedSlotIsIllegalAndIsNotSynchronized) {
    const std::vector<tSSGUID> sources = create("Pipit-11", "SimChassis", 1);
    EXPECT_EQ(takeCode(), 0);
    EXPECT_TRUE(sandbox_.isInIllegalStateForSource(sources, status_, status_));
    EXPECT_EQ(takeCode(), -200109);
    sandbox_.synchronize(sources, status_);
    EXPECT_EQ(takeCode(), -200109);
    EXPECT_EQ(rig::snapshot(), before_);
}

TEST_F(SandboxTest, SynchronizesNothingWhenTheOriginalHasChangedInTheWay) {
    const std::vector<tSSGUID> field = create("Burrow-2");
    const std::vector<tSSGUID> module = create("Pipit-11", "SimChassis", 2);
    rig::Batch().rename("OldDev", "Field2Bank2").remove("SimChassis").commit();
    const std::string changed = rig::snapshot();

    sandbox_.synchronize(field, status_);
    EXPECT_EQ(takeCode(), -201028);
    sandbox_.synchronize(module, status_);
    EXPECT_EQ(takeCode(), -225500);
    EXPECT_EQ(rig::snapshot(), changed);
}

TEST_F(SandboxTest, NewBoardBringsItsCableConnectionAlong) {
    const std::vector<tSSGUID> board = create("Lark-620");
    {
        Writer writer(copy_, status_);
        writer.setSimulation(copyOf("Cable2"), true, status_);
        nStorageSessionYARVOCable::connectToYARVOCable(writer, copyOf("Cable2"), board.at(0), status_);
        writer.save(status_);
    }
    sandbox_.synchronize(board, status_);
    EXPECT_EQ(rig::inspect("Cable2", "/attributes/cableDevices"), R"(["Dev3"])");
}

}  // namespace
}  // namespace standin
