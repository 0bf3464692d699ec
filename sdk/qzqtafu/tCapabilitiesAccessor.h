// The capability tables: what holds for every product of a class. They may be read under an open reader or
// writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/Types.h"
#include "qzqtafu/iStorageSession.h"

namespace nQZKVQ100 {

class QZQTAFU_API tCapabilitiesAccessor {
public:
    // When the class lacks the attribute, these report an error and leave `value` as it was.
    static void getClassBoolAttribute(const tURL& storage, const tSSGUID& productClass,
                                      tAttributeID attribute, std::uint32_t& value, tStatus2& status);
    static void getClassI32Attribute(const tURL& storage, const tSSGUID& productClass, tAttributeID attribute,
                                     std::int32_t& value, tStatus2& status);
    static void getClassU32Attribute(const tURL& storage, const tSSGUID& productClass, tAttributeID attribute,
                                     std::uint32_t& value, tStatus2& status);
    static void getClassStringAttribute(const tURL& storage, const tSSGUID& productClass,
                                        tAttributeID attribute,
                                        nQZQTAS100::tCaseInsensitiveBasicString& value, tStatus2& status);
    static void getClassStringVtrAttribute(const tURL& storage, const tSSGUID& productClass,
                                           tAttributeID attribute, std::vector<std::wstring>& value,
                                           tStatus2& status);
    static void getClassF64VtrAttribute(const tURL& storage, const tSSGUID& productClass,
                                        tAttributeID attribute, std::vector<double>& value, tStatus2& status);

    static bool doesClassExist(const tURL& storage, const tSSGUID& productClass, tStatus2& status);

    /// Whether the class is `type` or derives from it.
    static bool isType(const tURL& storage, const tSSGUID& productClass, const tSSGUID& type,
                       tStatus2& status);

    // These answer whether they found classes.
    static bool getClassIDsFromProductNumber(const tURL& storage, nQZQTAA100::tBusType carrierKind,
                                             std::uint32_t vendorNumber, std::uint32_t productNumber,
                                             std::vector<tSSGUID>& classes, tStatus2& status);
    static bool getClassIDsFromProductType(const tURL& storage,
                                           const nQZQTAS100::tCaseInsensitiveBasicString& productType,
                                           std::vector<tSSGUID>& classes, tStatus2& status);
};

}  // namespace nQZKVQ100
