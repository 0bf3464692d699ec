// The platform's tree of the devices that are plugged into this machine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Linkage.h"

/// One device. A node that is being removed stays valid until every observer has returned from
/// onDeviceRemoved, and for as long as a list holds it.
class iDeviceNode {
public:
    static constexpr std::uint32_t kClassAcquisition = 0x71646171;          // 'qdaq'
    static constexpr std::uint32_t kClassExternalAcquisition = 0x71657874;  // 'qext'
    static constexpr std::uint32_t kClassUserDefined = 0x75736572;          // 'user'

    virtual std::uint32_t getClassCode() const noexcept = 0;

    /// A copy of an attribute's bytes for the caller to free with _memDelete; null if there is none.
    virtual void* getAttributeBuffer(std::uint32_t attribute, std::int32_t* status) const noexcept = 0;

    virtual std::uint32_t getU32Property(std::uint32_t property, std::int32_t* status) const noexcept = 0;

protected:
    ~iDeviceNode() = default;
};

class iDevObserverDeviceRemoved {
public:
    /// Called on the thread that removes a device, before its node goes.
    virtual void onDeviceRemoved() noexcept = 0;

protected:
    ~iDevObserverDeviceRemoved() = default;
};

struct tDevObserverRecord {
    std::uint32_t version;
    std::uint32_t events;
    std::uint64_t node;       ///< 0 for every node.
    std::uint32_t classCode;  ///< 0xFFFFFFFF for every class.
    iDevObserverDeviceRemoved* observer;
};

static_assert(sizeof(tDevObserverRecord) == 32 && offsetof(tDevObserverRecord, observer) == 24);

class iDeviceTree {
public:
    static constexpr std::uint32_t kNodeKindDevice = 4;

    /// A snapshot of nodes, to be given back with freeNodeList.
    struct tNodeList {
        std::uint32_t count;
    };

    QZZELKU_API static iDeviceTree* getDeviceTree() noexcept;

    virtual void registerObserver(const tDevObserverRecord& record, std::int32_t* status) noexcept = 0;

    /// Null, with an error in the status, on failure.
    virtual tNodeList* listNodes(std::uint32_t nodeKind, std::int32_t* status) noexcept = 0;

    /// Null when the node is missing.
    virtual iDeviceNode* getNode(const tNodeList& list, std::uint32_t index) noexcept = 0;

    virtual void freeNodeList(tNodeList* list) noexcept = 0;

    /// Returns once no call to the record's observer is in flight.
    virtual void unregisterObserver(const tDevObserverRecord& record, std::int32_t* status) noexcept = 0;

protected:
    ~iDeviceTree() = default;
};
