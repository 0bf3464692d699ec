// An in-memory copy of a storage, in which a new product is tried before it is saved.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/Types.h"
#include "qzqtafu/iStorageSession.h"

namespace nQZKVQ100 {

class QZQTAFU_API tStorageSandbox {
public:
    tStorageSandbox(iStorageSession* session, std::span<const tStorageClass> storageClasses,
                    std::uint32_t flags, std::uint32_t writerPolicy, tStatus2& status);
    tStorageSandbox(tStorageSandbox&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    tStorageSandbox& operator=(tStorageSandbox&&) = delete;
    ~tStorageSandbox();

    /// The session on the copy. It belongs to the sandbox.
    iStorageSession* getActualSandboxStorageSessionPtr(tStatus2& status) const;

    /// The copy of an object of the real storage.
    tSSGUID getMatchingObjectGUIDFromInMemoryStorage(const tSSGUID& object, tStatus2& status) const;

    bool isInIllegalStateForSource(const std::vector<tSSGUID>& sources, tStatus2& reason,
                                   tStatus2& status) const;

    /// Copies the objects into the real storage, all or none. They keep their names, but not their GUIDs.
    void synchronize(const std::vector<tSSGUID>& sources, tStatus2& status);

private:
    struct tState;
    tState* state_;
};

}  // namespace nQZKVQ100
