#include <functional>
#include <thread>

#include <gmock/gmock.h>

#include "qzqtafu/tStorageSandbox.h"
#include "standin/qzqtafu/ChangeFeed.h"
#include "tests/Rendezvous.h"
#include "tests/standin/qzqtafu/LabTest.h"

namespace standin {
namespace {

using testing::ElementsAre;
using Event = std::pair<char, tSSGUID>;

constexpr Event kBegin{'[', {}};
constexpr Event kEnd{']', {}};

class ChangeFeedTest : public LabTest, public ChangeListener {
protected:
    ChangeFeedTest() { EXPECT_TRUE(subscribeToChanges(*this)); }
    ~ChangeFeedTest() override { unsubscribeFromChanges(*this); }

    void onBatchBegin() noexcept override {
        atBatchBegin_();
        events_.push_back(kBegin);
    }
    void onAdded(const tSSGUID& object, const tSSGUID&) noexcept override {
        events_.emplace_back('+', object);
    }
    void onModified(const tSSGUID& object, const tSSGUID&) noexcept override {
        events_.emplace_back('~', object);
    }
    void onRemoved(const tSSGUID& object, const tSSGUID&) noexcept override {
        events_.emplace_back('-', object);
    }
    void onBatchEnd() noexcept override { events_.push_back(kEnd); }

    std::function<void()> atBatchBegin_ = [] {};
    std::vector<Event> events_;
};

TEST_F(ChangeFeedTest, SaveIsOneBatchOnAnotherThreadOutsideTheLock) {
    const tSSGUID board = guidOf("UsbDev");
    const tSSGUID absent = guidOf("OldDev");
    atBatchBegin_ = [this, saver = std::this_thread::get_id()] {
        EXPECT_NE(std::this_thread::get_id(), saver);
        tStatus2 status;
        const Writer writer(session_, status);
        EXPECT_EQ(status.code, 0);
    };
    {
        Writer writer(session_, status_);
        writer.setName(board, L"First", 0, status_);
        writer.setName(board, L"Second", 0, status_);
        writer.deleteObject(absent, 1, status_);
        writer.save(status_);
    }
    rig::waitForEvents();
    EXPECT_THAT(events_, ElementsAre(kBegin, Event('~', board), Event('-', absent), kEnd));
}

TEST_F(ChangeFeedTest, NothingIsSentUnlessTheLocalStorageChanged) {
    const tSSGUID board = guidOf("Dev1");
    {
        Writer writer(session_, status_);
        writer.setName(board, L"Dev1", 0, status_);
        writer.save(status_);
        writer.setName(board, L"Unsaved", 0, status_);
    }
    const nQZKVQ100::tStorageSandbox sandbox(session_, {}, 0, 1, status_);
    Writer writer(sandbox.getActualSandboxStorageSessionPtr(status_), status_);
    writer.setName(sandbox.getMatchingObjectGUIDFromInMemoryStorage(board, status_), L"InSandbox", 0,
                   status_);
    writer.save(status_);
    rig::edit("Dev1", R"({"device": {"logicFamily": 9}})");

    rig::waitForEvents();
    EXPECT_THAT(events_, testing::IsEmpty());
}

TEST_F(ChangeFeedTest, RigBatchIsReportedStepByStep) {
    const tSSGUID absent = guidOf("OldDev");
    rig::Batch().remove("OldDev").add("OldDev", R"({"product": "Lark-620"})").unplug("Dev1").commit();
    rig::waitForEvents();
    EXPECT_THAT(events_, ElementsAre(kBegin, Event('-', absent), Event('+', absent),
                                     Event('~', guidOf("Dev1")), kEnd));
}

TEST_F(ChangeFeedTest, UnsubscribingWaitsForTheBatchInFlight) {
    struct Bystander final : ChangeListener {
        void onBatchBegin() noexcept override {}
        void onAdded(const tSSGUID&, const tSSGUID&) noexcept override {}
        void onModified(const tSSGUID&, const tSSGUID&) noexcept override {}
        void onRemoved(const tSSGUID&, const tSSGUID&) noexcept override {}
        void onBatchEnd() noexcept override {}
    } bystander;
    // With somebody left, there is no end of the thread to wait for instead.
    ASSERT_TRUE(subscribeToChanges(bystander));
    tests::Rendezvous bothUnderWay(2);
    atBatchBegin_ = [&] {
        bothUnderWay.arriveAndWait();
        rig::snapshot();
    };
    rig::unplug("Dev1");
    bothUnderWay.arriveAndWait();
    unsubscribeFromChanges(*this);
    EXPECT_EQ(events_.size(), 3U);

    rig::plug("Dev1");
    rig::waitForEvents();
    EXPECT_EQ(events_.size(), 3U);
    unsubscribeFromChanges(bystander);
}

}  // namespace
}  // namespace standin
