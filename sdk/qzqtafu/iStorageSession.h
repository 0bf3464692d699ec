// Sessions on a configuration storage, and the locators that name one.
#pragma once

#include <cstdint>

#include "Linkage.h"
#include "qzqtafu/Types.h"

namespace nQZKVQ100 {

/// Names a storage; by default the local one.
class tURL {
public:
    tURL() = default;
    explicit tURL(std::uint32_t backingStoreType) noexcept : backingStoreType_(backingStoreType) {}

    QZQTAFU_API std::uint32_t getBackingStoreType(tStatus2& status) const;

private:
    std::uint32_t backingStoreType_ = 1;
};

class tLocalQVSGlobalSystemStorageURL : public tURL {
public:
    QZQTAFU_API explicit tLocalQVSGlobalSystemStorageURL(tStatus2& status);
};

/// Opaque. It may be shared between threads; it is used through readers and writers.
class iStorageSession;

class QZQTAFU_API tStorageSessionBuilderAndBroker {
public:
    static iStorageSession* getSession(const tURL& storage, tStatus2& status);
    static void releaseSession(iStorageSession* session, tStatus2& status);
};

}  // namespace nQZKVQ100
