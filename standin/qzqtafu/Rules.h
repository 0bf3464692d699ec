// What the storage allows. Each check answers with the reason against, or with 0.
#pragma once

#include <cstdint>
#include <string>

#include "Linkage.h"
#include "standin/qzqtafu/Contents.h"

namespace standin {

/// Whether `name` is well formed, and free or the object's own.
QZQTAFU_API std::int32_t checkName(const Contents& contents, const StoredObject& object,
                                   const std::wstring& name);

/// Whether the object's slot or connector exists and is its alone, and its cable is as simulated as it is.
std::int32_t checkPlacement(const Contents& contents, const StoredObject& object);

/// checkPlacement, and whether every device that the object names exists.
std::int32_t checkLegality(const Contents& contents, const StoredObject& object);

QZQTAFU_API bool fitsInto(const Product& product, const Product& carrier);

/// Hardware that the driver would find again at once cannot be deleted.
bool canBeDeleted(const StoredObject& object);

/// `base` if it is free; otherwise the first free name that has another number at its end.
std::wstring uniqueName(const Contents& contents, tStorageClass nameSpace, const std::wstring& base);

}  // namespace standin
