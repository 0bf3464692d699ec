#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "standin/qzzelku/CallerOwned.h"
#include "standin/qzzelku/PlatformStatus.h"
#include "standin/qzzelku/PluggedDevice.h"

namespace standin {
namespace {

using Nodes = std::vector<std::shared_ptr<iDeviceNode>>;

class DeviceNode final : public iDeviceNode {
public:
    explicit DeviceNode(DeviceDescription description) : description_(std::move(description)) {}

    std::uint32_t getClassCode() const noexcept override { return description_.classCode; }

    void* getAttributeBuffer(std::uint32_t attribute, std::int32_t* status) const noexcept override {
        if (!platform::enter("getAttributeBuffer", status)) return nullptr;
        const auto found = description_.attributes.find(attribute);
        if (found == description_.attributes.end()) return nullptr;
        const std::vector<std::uint8_t>& bytes = found->second;
        void* copy = _memNewUsingCRT(bytes.size(), 0, status);
        if (copy) pimmCopyMemory(copy, bytes.data(), bytes.size());
        return copy;
    }

    std::uint32_t getU32Property(std::uint32_t property, std::int32_t* status) const noexcept override {
        if (!platform::enter("getU32Property", status)) return 0;
        const auto found = description_.properties.find(property);
        if (found != description_.properties.end()) return found->second;
        platform::report(status, platform::kNotFound);
        return 0;
    }

private:
    const DeviceDescription description_;
};

struct NodeList : iDeviceTree::tNodeList, CallerOwned {
    Nodes nodes;
};

/// Every observer hears of every removal, whatever its record asks for.
class DeviceTree final : public iDeviceTree {
public:
    void registerObserver(const tDevObserverRecord& record, std::int32_t* status) noexcept override {
        if (!platform::enter("registerObserver", status)) return;
        const std::lock_guard lock(mutex_);
        observers_.push_back(record.observer);
    }

    tNodeList* listNodes(std::uint32_t nodeKind, std::int32_t* status) noexcept override {
        if (!platform::enter("listNodes", status)) return nullptr;
        auto* list = new NodeList;
        if (!list) {
            platform::report(status, platform::kOutOfMemory);
            return nullptr;
        }
        const std::lock_guard lock(mutex_);
        if (nodeKind == kNodeKindDevice) list->nodes = nodes_;
        list->count = static_cast<std::uint32_t>(list->nodes.size());
        return list;
    }

    iDeviceNode* getNode(const tNodeList& list, std::uint32_t index) noexcept override {
        if (!platform::enter("getNode", nullptr) || index >= list.count) return nullptr;
        return static_cast<const NodeList&>(list).nodes[index].get();
    }

    void freeNodeList(tNodeList* list) noexcept override {
        noteCall("freeNodeList");
        delete static_cast<NodeList*>(list);
    }

    void unregisterObserver(const tDevObserverRecord& record, std::int32_t* status) noexcept override {
        noteCall("unregisterObserver");
        std::unique_lock lock(mutex_);
        if (std::erase(observers_, record.observer) == 0) platform::report(status, platform::kNotFound);
        callEnded_.wait(lock, [&] { return std::ranges::count(beingCalled_, record.observer) == 0; });
    }

    void add(const std::shared_ptr<iDeviceNode>& node) {
        const std::lock_guard lock(mutex_);
        nodes_.push_back(node);
    }

    void remove(const std::shared_ptr<iDeviceNode>& node) {
        std::unique_lock lock(mutex_);
        std::erase(nodes_, node);
        for (iDevObserverDeviceRemoved* observer : Observers(observers_)) {
            if (std::ranges::count(observers_, observer) == 0) continue;
            beingCalled_.push_back(observer);
            lock.unlock();
            noteCall("onDeviceRemoved");
            observer->onDeviceRemoved();
            lock.lock();
            beingCalled_.erase(std::ranges::find(beingCalled_, observer));
            callEnded_.notify_all();
        }
    }

    std::size_t observerCount() {
        const std::lock_guard lock(mutex_);
        return observers_.size();
    }

private:
    using Observers = std::vector<iDevObserverDeviceRemoved*>;

    std::mutex mutex_;  ///< Guards the three lists. Never held while an observer is called.
    std::condition_variable callEnded_;
    Nodes nodes_;
    Observers observers_;
    Observers beingCalled_;
};

DeviceTree tree;

}  // namespace

PluggedDevice::PluggedDevice(DeviceDescription description)
    : node_(std::make_shared<DeviceNode>(std::move(description))) {
    tree.add(node_);
}

PluggedDevice::~PluggedDevice() {
    tree.remove(node_);
}

std::size_t deviceObserverCount() {
    return tree.observerCount();
}

}  // namespace standin

iDeviceTree* iDeviceTree::getDeviceTree() noexcept {
    return &standin::tree;
}
