// The attributes of a product class, in the driver's capability tables.
#pragma once

#include "qzqtafu/Types.h"

namespace nQZMorwen100::nClassAttribute {

using nQZQTAA100::tAttributeID;

// What the product is.
inline constexpr tAttributeID kCategory{10865};
inline constexpr tAttributeID kProductName{10690};
/// The name by which a carrier lists the accessories that fit.
inline constexpr tAttributeID kProductType{10692};
inline constexpr tAttributeID kProductTextId{12297};  ///< The number of its localised name.
inline constexpr tAttributeID kVendorName{12261};
inline constexpr tAttributeID kVendorNumber{12262};

// Published as they stand; their meaning is the driver's.
inline constexpr tAttributeID kProductFlag1{12133};
inline constexpr tAttributeID kProductFlag2{12134};
inline constexpr tAttributeID kProductFlag3{12498};
inline constexpr tAttributeID kProductFlag4{12499};
inline constexpr tAttributeID kProductText{12298};
inline constexpr tAttributeID kProductList{10825};
inline constexpr tAttributeID kProductNote{12302};
inline constexpr tAttributeID kProductCode{12634};
inline constexpr tAttributeID kProductVariant{12232};
inline constexpr tAttributeID kProductLevel{10696};

// Where it sits, and what sits in it.
inline constexpr tAttributeID kBusKind{8998};
inline constexpr tAttributeID kCarrierKind{12631};
inline constexpr tAttributeID kBoardSlotSpan{12496};
inline constexpr tAttributeID kBoardLinkWidth{12497};
inline constexpr tAttributeID kCableCapability{10846};
inline constexpr tAttributeID kVedoModuleKind{12633};
inline constexpr tAttributeID kVedoSlotCount{10847};
inline constexpr tAttributeID kOstrelBankCount{12658};
inline constexpr tAttributeID kQubSlotCount{10845};
inline constexpr tAttributeID kMerxSlotCount{10853};
inline constexpr tAttributeID kRelvaneSlotCount{12112};
inline constexpr tAttributeID kAccessoryConnectors{10836};
/// For each connector, product types between commas.
inline constexpr tAttributeID kAccessoryTypesByConnector{10837};

// What it can do.
/// Stands in for the next two where they are missing.
inline constexpr tAttributeID kSupportsCalibration{12311};
inline constexpr tAttributeID kSupportsSelfCalibration{12114};
inline constexpr tAttributeID kSupportsExternalCalibration{12115};
inline constexpr tAttributeID kExternalCalibrationFlag{12534};
inline constexpr tAttributeID kHasCalibrationText{12588};
inline constexpr tAttributeID kHasLeds{12547};
inline constexpr tAttributeID kHasPoweredSensors{12667};
inline constexpr tAttributeID kHasDigitalPowerUp{12536};
inline constexpr tAttributeID kPullUpLines{12206};
inline constexpr tAttributeID kAnalogPowerUpChannels{12368};
inline constexpr tAttributeID kRoutingKind{12422};
inline constexpr tAttributeID kRoutingLibrary{12398};
inline constexpr tAttributeID kHasAccessorySetting{10838};
inline constexpr tAttributeID kAccessoryValues{10870};

}  // namespace nQZMorwen100::nClassAttribute
