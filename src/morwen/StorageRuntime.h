// Loads the configuration-storage runtime when it is first needed. All the experts of a process share one
// load and one initialisation. Everything here may be called from any thread.
#pragma once

#include <windows.h>

#include "expkit/com/ComPtr.h"
#include "expkit/com/HResultException.h"
#include "qvs/IqvsStorage.h"

namespace nQZMorwen100 {

/// Takes a reference on the runtime. A failure takes none and leaves nothing loaded, so the next call starts
/// afresh.
HRESULT storageInitialize() noexcept;

/// Gives a reference back; the last one finalises and unloads the runtime. E_FAIL when there is none.
HRESULT storageFinalize() noexcept;

/// Null, with a failure in `result` if that is given, when the storage has no configuration to offer. Hold a
/// reference on the runtime for as long as the object is used.
expkit::ComPtr<IqvsConfiguration> storageGetConfiguration(ULONG version, void* location,
                                                          HRESULT* result) noexcept;

class tStorageRuntimeReference {
public:
    tStorageRuntimeReference() { expkit::throwIfFailed(storageInitialize()); }
    tStorageRuntimeReference(const tStorageRuntimeReference&) = delete;
    tStorageRuntimeReference& operator=(const tStorageRuntimeReference&) = delete;
    ~tStorageRuntimeReference() { storageFinalize(); }
};

}  // namespace nQZMorwen100
