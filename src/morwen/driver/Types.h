// The names of other libraries that the expert uses throughout, and the bridges between their GUIDs.
#pragma once

#include <windows.h>

#include <bit>
#include <string>

#include "expkit/Types.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "expkit/propbag/TagKindMap.h"
#include "qz/cpx/Guid.h"
#include "qzqtafu/Types.h"
#include "qzqtafu/tStorageSessionWriterWithLock.h"
#include "qzvosk/Status2.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

using expkit::ItemId, expkit::Mode, expkit::PropertyBagHandle, expkit::RaiseSite;
using expkit::TagKindMap, expkit::TagSet, expkit::TagVector;
using nQZKVQ100::iStorageSession;
using nQZQTAA100::tAttributeID, nQZQTAA100::tBusType, nQZQTAA100::tStorageClass;
using nQZTRQ100::tStatus2;
using nQZVOSK000::setStatus, nQZVOSK000::tFastMutex;

using tReader = nQZKVQ100::tStorageSessionReaderWithLock;
using tWriter = nQZKVQ100::tStorageSessionWriterWithLock;

inline constexpr tSSGUID kNullGuid{};

constexpr GUID toGuid(const tSSGUID& guid) noexcept {
    return std::bit_cast<GUID>(guid);
}

constexpr tSSGUID toStorageGuid(const GUID& guid) noexcept {
    return std::bit_cast<tSSGUID>(guid);
}

/// An item is named by the text of its storage object's GUID.
inline ItemId toItemId(const tSSGUID& object) {
    return qz::cpx::guidToWString(toGuid(object));
}

/// Throws BadGuidString for any other text.
inline tSSGUID fromItemId(std::wstring_view id) {
    return toStorageGuid(qz::cpx::Guid::fromString(id));
}

}  // namespace nQZMorwen100
