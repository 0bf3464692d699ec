// What a work queue runs: a plain node, or an object that embeds one.
#pragma once

#include "qzvosk/tIntrusiveList.h"

namespace nQZMorwen100::nQZVOSK000 {

/// The queue does not own a node, and does not touch it again once it has called `run`.
struct tWorkNode : tListLinks {
    /// Answers a node for the same worker to run next, or null.
    using tRun = tWorkNode* (*)(tWorkNode& node) noexcept;

    /// Called under the queue's lock as the node leaves the list.
    using tOnDequeue = void (*)(tWorkNode& node) noexcept;

    tWorkNode(tRun runFunction, void* object, tOnDequeue dequeueFunction = nullptr) noexcept
        : run(runFunction), context(object), onDequeue(dequeueFunction) {}

    tRun run;
    void* context;
    tOnDequeue onDequeue;  ///< May be null.
};

/// A work item as a class, under the contracts of tWorkNode. It may delete itself at the end of `run`.
class tWorkItemWrapper {
public:
    virtual ~tWorkItemWrapper() = default;
    virtual tWorkNode* run() noexcept = 0;
    virtual void onDequeue() noexcept {}

    tWorkNode& node() noexcept { return node_; }

private:
    static tWorkItemWrapper& itemOf(tWorkNode& node) noexcept {
        return *static_cast<tWorkItemWrapper*>(node.context);
    }
    static tWorkNode* runItem(tWorkNode& node) noexcept { return itemOf(node).run(); }
    static void notifyItem(tWorkNode& node) noexcept { itemOf(node).onDequeue(); }

    tWorkNode node_{&runItem, this, &notifyItem};
};

}  // namespace nQZMorwen100::nQZVOSK000
