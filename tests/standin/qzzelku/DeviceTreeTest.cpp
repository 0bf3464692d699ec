#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "qzzelku/Memory.h"
#include "standin/qzzelku/PluggedDevice.h"

namespace standin {
namespace {

struct Observer final : iDevObserverDeviceRemoved {
    explicit Observer(std::function<void()> onRemoval) : action(std::move(onRemoval)) {}

    void onDeviceRemoved() noexcept override { action(); }

    std::function<void()> action;
    const tDevObserverRecord record{1, 1, 0, 0xFFFFFFFF, this};
};

class DeviceTree : public testing::Test {
protected:
    iDeviceTree& tree_ = *iDeviceTree::getDeviceTree();
    std::int32_t status_ = 0;
    std::optional<PluggedDevice> device_{
        DeviceDescription{iDeviceNode::kClassUserDefined, {{18756, {'a', 'b', 0}}}, {{12, 5}}}};
};

TEST_F(DeviceTree, AListKeepsItsNodesReadableAfterTheyAreUnplugged) {
    iDeviceTree::tNodeList* list = tree_.listNodes(4, &status_);
    device_.reset();
    ASSERT_EQ(list->count, 1U);
    EXPECT_EQ(tree_.getNode(*list, 1), nullptr);

    const iDeviceNode& node = *tree_.getNode(*list, 0);
    EXPECT_EQ(node.getClassCode(), iDeviceNode::kClassUserDefined);
    void* buffer = node.getAttributeBuffer(18756, &status_);
    EXPECT_STREQ(static_cast<char*>(buffer), "ab");
    _memDelete(buffer);
    EXPECT_EQ(node.getAttributeBuffer(1, &status_), nullptr);
    EXPECT_EQ(node.getU32Property(12, &status_), 5U);
    EXPECT_EQ(status_, 0);
    node.getU32Property(11, &status_);
    EXPECT_LT(status_, 0);
    tree_.freeNodeList(list);
}

TEST_F(DeviceTree, ANodeIsUnlistedButStillValidWhileObserversAreTold) {
    iDeviceTree::tNodeList* before = tree_.listNodes(4, &status_);
    const iDeviceNode* node = tree_.getNode(*before, 0);
    tree_.freeNodeList(before);

    std::uint32_t value = 0;
    Observer observer([&] {
        iDeviceTree::tNodeList* during = tree_.listNodes(4, &status_);
        EXPECT_EQ(during->count, 0U);
        tree_.freeNodeList(during);
        value = node->getU32Property(12, &status_);
    });
    tree_.registerObserver(observer.record, &status_);
    device_.reset();
    tree_.unregisterObserver(observer.record, &status_);

    EXPECT_EQ(value, 5U);
    EXPECT_EQ(deviceObserverCount(), 0U);
}

TEST_F(DeviceTree, UnregisteringWaitsForACallInFlight) {
    std::promise<void> called;
    std::atomic<bool> returned = false;
    Observer observer([&] {
        called.set_value();
        while (deviceObserverCount() != 0) std::this_thread::yield();
        returned = true;
    });
    tree_.registerObserver(observer.record, &status_);

    const std::jthread remover([&] { device_.reset(); });
    called.get_future().wait();
    tree_.unregisterObserver(observer.record, &status_);
    EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace standin
