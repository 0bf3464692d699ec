// The ways in which a run under a fault can fall short, and the cases in which the module is meant to.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "tests/system/faults/Fault.h"
#include "tools/host/TagNames.h"

namespace host {

enum class Lapse {
    kNotAsAsked,     ///< It reported success, but the rig is not as it should be.
    kDoneYetFailed,  ///< It reported failure, but all of it was done.
    kPartlyDone,     ///< It reported failure, and the rig is neither as it was nor as it should be.
    kOtherAnswer,    ///< It reported success, with other values than it should have.
    kUnannounced,    ///< The framework has not heard of a change.
    kMisannounced,   ///< It has heard of a change twice, out of order, or of one that did not happen.
    kStaleItem,      ///< An item shows wrong values until it is refreshed.
    kMissingItem,    ///< An item is missing until the storage reports it again.
    kWrongItem,      ///< An item is wrong, or has outlived its object, until the storage reports it again.
};

/// Excuses these lapses, when the fault struck one of these sites.
struct Allowance {
    std::set<Lapse> lapses;
    std::set<std::string_view> sites;
    std::set<std::uint32_t> tags = {};  ///< If there are any, only these values may be wrong.
    std::set<std::uint32_t> kept = {};  ///< If there are any, values may only be missing, and none of these.
    std::set<Fault::Kind> kinds = {};   ///< If there are any, only under these kinds of fault.
};

namespace allowance {

using enum Lapse;

/// The name of an embedded chassis is put together by code that reports a failure in a status. The one answer
/// whose name could not be made has the chassis's identifier in its place.
inline const Allowance kUnmadeLinkNameIsTheIdentifier{
    {kOtherAnswer},
    {kAllocation, "MultiByteToWideChar", "WideCharToMultiByte"},
    {tag("ParentName"), tag("CarrierName")}};

/// What the storage cannot tell is shown as its default in the answer of the request that could not read it;
/// the rest is still shown. The next request reads it again.
inline const Allowance kUnreadStoredValueIsDefault{
    {kOtherAnswer},
    {"openReader", "getName", "isPresent", "isSimulated", "isDeletable", "isInInvalidState", "getParent",
     "getAttributeString", "getAttributeU32", "getAttributeValue", "getClassI32Attribute",
     "getObjectGUIDFromNameInNamespace", "appendObjectsForStorageClass", "isConnectedToYARVOCable",
     "getString", "status2ToString"}};

/// Likewise for what a device does not answer; a dynamic value is withdrawn until the next request for it.
inline const Allowance kUnreadDeviceValueIsDefault{
    {kOtherAnswer},
    {"queryInterface", "getAttribute", "getDeviceU32Attribute", "getSensors", "readTemperatures", "getLeds",
     "get223B", "get231E"}};
inline const Allowance kUnreadCalibrationIsDefault{
    {kOtherAnswer}, {"get1861", "get1862", "get1864", "get1865", "get1867", "get1868"}};
inline const Allowance kUnreadPowerUpIsWithdrawn{
    {kOtherAnswer},
    {"get231F", "cpVectorToStringWc", "QVAPIGetPowerUpStatesDigital",
     "QVAPIGetPowerUpStatesDigitalLogicFamily", "QVAPIGetPullUpPullDownDigital",
     "QVAPIGetSubsetPowerUpStatesWithOutputTypeStaticAO"}};
inline const Allowance kUnreadNetworkIsUnreachable{{kOtherAnswer},
                                                   {"waitForDeviceToLoad", "isNetworkDeviceReachable",
                                                    "getNetworkDeviceReservationStatus", "GetPropertyBags"}};

/// The device tree takes its lists from the module's heap, and reports a lack of memory like any other
/// failure. The link width is then unknown in that one answer.
inline const Allowance kUnreadLinkWidthIsUnknown{
    {kOtherAnswer},
    {kAllocation, "listNodes", "getNode", "getAttributeBuffer", "getU32Property"},
    {tag("LinkWidth"), tag("MaxLinkWidth")}};

/// The collection is the framework's own, so the framework knows that it has refused a bag.
inline const Allowance kRefusedBagIsNotTheExpertsFailure{{kOtherAnswer}, {"Add"}};

/// A device cannot take a write back, so whatever fails after it finds it done.
inline const Allowance kTextComesAfterTheCalibration{{kDoneYetFailed}, {kAllocation}};
inline const Allowance kSessionClosesAfterTheImage{{kDoneYetFailed}, {"closeSession"}};
inline const Allowance kSensorsAreWrittenOneByOne{{kDoneYetFailed}, {"queryInterface", "setAttribute"}};

/// A board's link comes last, and saves the storage whether or not the request concerns it.
inline const Allowance kBoardLinkSavesLast{{kDoneYetFailed}, {"openWriter", "save"}};

/// A remote system gets one bag for its host and one for each interface, and takes each as it comes.
inline const Allowance kRemoteBagsGoOneByOne{{kDoneYetFailed},
                                             {kAllocation, "GetString", "GetULong", "ApplyPropertyBag"}};

/// A network device is released before it is deleted, and is deleted even if it cannot be released.
inline const Allowance kReleaseComesFirst{
    {kPartlyDone},
    {"openWriter", "getName", "appendDependentObjects", "getChildren", "deleteObject", "save"}};

/// A new object is stored, which cannot be undone, before its item is built and read for the answer. If the
/// item cannot be had, the answer names it, and the framework learns the rest when it is announced.
inline const Allowance kAnswerMayOnlyNameTheNewItem{
    {kOtherAnswer},
    {kAllocation, "InitializeCriticalSectionEx", "openReader", "getStorageClassForObject",
     "getClassIDForObject", "isIVISimulated", "getHostURL", "getBackingStoreType", "getClassI32Attribute",
     "isVAMOChassis"},
    {},
    {tag("ObjectGuid"), tag("ItemId"), tag("Name"), tag("ProductClass")}};
/// Without memory even that cannot be made, and the stored object is announced all the same. One allocation
/// that fails leaves enough for it.
inline const Allowance kNewItemNeedsMemoryToBeNamed{
    {kDoneYetFailed}, {kAllocation}, {}, {}, {Fault::Kind::kAllLaterAllocations}};

/// The new item is built for the answer of its creation, so what it reads only as it is built carries a
/// default in that one answer when the read fails. It is built again at the next request, and announced as
/// changed.
inline const Allowance kNewItemAnswersWithDefaults{
    {kOtherAnswer},
    {"getClassBoolAttribute", "getClassI32Attribute", "getClassU32Attribute", "getClassStringAttribute",
     "getClassStringVtrAttribute", "getClassF64VtrAttribute", "getProductNumberForAPI", "isSimulated",
     "getParent", "getAttributeU32", "getRelvaneDeviceSlot"}};

}  // namespace allowance
}  // namespace host
