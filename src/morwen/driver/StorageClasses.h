// The classes of storage object. A product's category is numbered the same way: it is the storage class that
// the product's objects get.
#pragma once

#include <algorithm>
#include <array>

#include "qzqtafu/Types.h"

namespace nQZMorwen100::nStorageClass {

using nQZQTAA100::tStorageClass;

inline constexpr tStorageClass kNone{14794};
inline constexpr tStorageClass kDependent{14795};  ///< Refers to a device by its name.
inline constexpr tStorageClass kDevice{14798};
inline constexpr tStorageClass kYarvoCable{14801};
inline constexpr tStorageClass kMerxChassis{14802};
inline constexpr tStorageClass kMerxModule{14803};
inline constexpr tStorageClass kAccessory{14804};
inline constexpr tStorageClass kQubCarrier{14805};
inline constexpr tStorageClass kQubModule{14806};
inline constexpr tStorageClass kBuiltInCarrier{14807};
inline constexpr tStorageClass kVedoChassis{14810};
inline constexpr tStorageClass kVedoModule{14811};
inline constexpr tStorageClass kRelvaneCarrier{15867};
inline constexpr tStorageClass kRelvaneCard{15868};
inline constexpr tStorageClass kRelvaneDevice{15869};
inline constexpr tStorageClass kOstrelDevice{16149};
inline constexpr tStorageClass kOstrelBank{16150};

/// The classes whose objects are served as items, in the order in which they are listed.
inline constexpr std::array kSupportedStorageClasses{
    kDevice,      kMerxChassis,    kMerxModule, kVedoChassis, kVedoModule,   kRelvaneCarrier, kRelvaneDevice,
    kRelvaneCard, kBuiltInCarrier, kQubCarrier, kQubModule,   kOstrelDevice, kOstrelBank,     kAccessory};

/// The classes that the storage knows and that are no hardware of ours: never served, never created.
inline constexpr std::array kNotCreatable{kNone,
                                          kDependent,
                                          tStorageClass{14796},
                                          tStorageClass{14797},
                                          tStorageClass{14799},
                                          tStorageClass{14800},
                                          kYarvoCable,
                                          tStorageClass{14808},
                                          tStorageClass{14809},
                                          tStorageClass{16033}};

constexpr bool isAmong(tStorageClass storageClass, const auto& classes) noexcept {
    return std::ranges::find(classes, storageClass) != std::ranges::end(classes);
}

constexpr bool isServed(tStorageClass storageClass) noexcept {
    return isAmong(storageClass, kSupportedStorageClasses);
}

}  // namespace nQZMorwen100::nStorageClass
