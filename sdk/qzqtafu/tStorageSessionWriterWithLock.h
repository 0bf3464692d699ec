// A write view of a storage, which holds the storage's write lock for as long as it lives. It reads its own
// writes, and discards those that it has not saved when it ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/tStorageSessionReaderWithLock.h"

namespace nQZKVQ100 {

class QZQTAFU_API tStorageSessionWriterWithLock : public tStorageSessionReaderWithLock {
public:
    tStorageSessionWriterWithLock(iStorageSession* session, tStatus2& status);

    /// Refuses a taken or malformed name. With a flag of 1, dependent objects follow the new name.
    void setName(const tSSGUID& object, const std::wstring& name, std::uint32_t flag, tStatus2& status);

    void setAttributeBool(const tSSGUID& object, tAttributeID attribute, bool value, tStatus2& status);
    void setAttributeU32(const tSSGUID& object, tAttributeID attribute, std::uint32_t value,
                         tStatus2& status);
    void setAttributeString(const tSSGUID& object, tAttributeID attribute, const std::wstring& value,
                            tStatus2& status);
    void setAttributeStringVtr(const tSSGUID& object, tAttributeID attribute,
                               const std::vector<std::wstring>& value, tStatus2& status);
    void setAttributeF64Vtr(const tSSGUID& object, tAttributeID attribute, const std::vector<double>& value,
                            tStatus2& status);
    void setAttributeValue(const tSSGUID& object, tAttributeID attribute, const nQZYBJ100::tValuePtr& value,
                           tStatus2& status);
    void setSimulation(const tSSGUID& object, bool simulated, tStatus2& status);

    /// With a flag of 1 the object's children go too. -223802: the object is present and has to stay.
    void deleteObject(const tSSGUID& object, std::uint32_t flag, tStatus2& status);

    /// Makes all the writes so far permanent, or none of them.
    void save(tStatus2& status);
};

}  // namespace nQZKVQ100
