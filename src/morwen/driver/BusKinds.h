// What a product plugs into, and what it offers to the products that plug into it.
#pragma once

#include "qzqtafu/Types.h"

namespace nQZMorwen100::nBusKind {

using nQZQTAA100::tBusType;

inline constexpr tBusType kPci{12582};
inline constexpr tBusType kPxi{12583};
inline constexpr tBusType kMerx{12584};
inline constexpr tBusType kBuiltIn{12585};
inline constexpr tBusType kUsb{12586};
inline constexpr tBusType kRetired{12587};  ///< Known to the storage, and served by no link.
inline constexpr tBusType kNone{12588};
inline constexpr tBusType kPciExpress{13612};
inline constexpr tBusType kVedo{14637};
inline constexpr tBusType kPxiExpress{14706};
inline constexpr tBusType kQub{14707};
inline constexpr tBusType kNetwork{14828};
inline constexpr tBusType kRelvane{15870};
inline constexpr tBusType kAccessory{15874};
inline constexpr tBusType kVamo{16143};
inline constexpr tBusType kOstrel{16148};

}  // namespace nQZMorwen100::nBusKind
