// What the storage knows about products and their families, asked through an open reader or writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/tStorageSessionWriterWithLock.h"

namespace nQZKVQ100 {

namespace nStorageSessionMultiClass {

QZQTAFU_API bool isPresent(const tStorageSessionReaderWithLock& reader, const tSSGUID& object,
                           tStatus2& status);
QZQTAFU_API std::uint32_t getProductNumberForAPI(const tStorageSessionReaderWithLock& reader,
                                                 const tSSGUID& object, tStatus2& status);
QZQTAFU_API void appendDependentObjects(const tStorageSessionReaderWithLock& reader, const tSSGUID& object,
                                        tStorageClass dependentClass, std::vector<tSSGUID>& dependents,
                                        tStatus2& status);

/// Searches every storage class that shares its names with `storageClass`.
QZQTAFU_API tSSGUID getObjectGUIDFromNameInNamespace(const tStorageSessionReaderWithLock& reader,
                                                     tStorageClass storageClass, const std::wstring& name,
                                                     tStatus2& status);

/// The zero GUID, without an error, for a product that needs a carrier.
QZQTAFU_API tSSGUID createProduct(tStorageSessionWriterWithLock& writer, const tSSGUID& productClass,
                                  bool simulated, tStatus2& status);

/// The zero GUID, without an error, for a product that does not go into such a carrier.
QZQTAFU_API tSSGUID createModuleProduct(tStorageSessionWriterWithLock& writer, const tSSGUID& productClass,
                                        const tSSGUID& carrier, std::int32_t slot, tStatus2& status);

}  // namespace nStorageSessionMultiClass

namespace nStorageSessionModularInstr {

QZQTAFU_API bool isIVISimulated(const tStorageSessionReaderWithLock& reader, const tSSGUID& object,
                                tStatus2& status);

}  // namespace nStorageSessionModularInstr

namespace nStorageSessionVEDO {

QZQTAFU_API bool isVAMOChassis(const tURL& storage, const tSSGUID& productClass, tStatus2& status);

}  // namespace nStorageSessionVEDO

namespace nStorageSessionRelvane {

QZQTAFU_API std::uint32_t getRelvaneDeviceSlot(const tStorageSessionReaderWithLock& reader,
                                               const tSSGUID& object, tStatus2& status);

}  // namespace nStorageSessionRelvane

namespace nStorageSessionYARVOCable {

QZQTAFU_API bool isConnectedToYARVOCable(const tStorageSessionReaderWithLock& reader, const tSSGUID& cable,
                                         const tSSGUID& device, tStatus2& status);
QZQTAFU_API void connectToYARVOCable(tStorageSessionWriterWithLock& writer, const tSSGUID& cable,
                                     const tSSGUID& device, tStatus2& status);
QZQTAFU_API void disconnectFromYARVOCable(tStorageSessionWriterWithLock& writer, const tSSGUID& cable,
                                          const tSSGUID& device, tStatus2& status);

}  // namespace nStorageSessionYARVOCable

}  // namespace nQZKVQ100
