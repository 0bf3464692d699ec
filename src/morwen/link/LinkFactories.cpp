// Which links a product gets. In each table the first row that matches decides.

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "expkit/com/HResultException.h"
#include "morwen/driver/BusKinds.h"
#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/link/ChassisLinkChildren.h"
#include "morwen/link/LinkParents.h"
#include "morwen/link/iLink.h"
#include "morwen/link/tAccLinkChild.h"
#include "morwen/link/tBuiltInLinkChild.h"
#include "morwen/link/tLegacyNetworkLinkChild.h"
#include "morwen/link/tNetworkLinkChild.h"
#include "morwen/link/tPCIPXILinkChild.h"
#include "morwen/link/tUSBLinkChild.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

namespace {

namespace category = nStorageClass;
namespace bus = nBusKind;

constexpr RaiseSite kDeviceOnUnknownBus{"iLinkChild", 77};
constexpr RaiseSite kChassisOnUnknownBus{"iLinkChild", 106};
constexpr RaiseSite kOstrelOnUnknownBus{"iLinkChild", 139};
constexpr RaiseSite kChildOfNoHardware{"iLinkChild", 186};
constexpr RaiseSite kNoChild{"iLinkChild", 192};
constexpr RaiseSite kRetiredLinkKind{"iLinkChild", 232};
constexpr RaiseSite kUnusedLinkKind{"iLinkChild", 261};
constexpr RaiseSite kBusIsNoCarrier{"iLinkParent", 109};
constexpr RaiseSite kParentOfNoHardware{"iLinkParent", 127};
constexpr RaiseSite kNoParent{"iLinkParent", 133};

using tChild = std::unique_ptr<iLinkChild>;
using tParent = std::unique_ptr<iLinkParent>;

/// Null when there is no memory for it.
template <class Link>
auto make(const tItemSubject& subject) {
    using tOwner = std::conditional_t<std::derived_from<Link, iLinkChild>, tChild, tParent>;
    return tOwner(new (std::nothrow) Link(subject));
}

template <class Owner, const RaiseSite& kSite>
Owner refuse(const tItemSubject& /*subject*/) {
    throw expkit::UnexpectedException(kSite);
}

tSSGUID classOfParent(const tItemSubject& subject) {
    const tReader reader = openReader(subject.context.session);
    return reader.getClassIDForObject(reader.getParent(subject.object, tNotedStatus(subject)),
                                      tNotedStatus(subject));
}

/// The same module goes into compact and into embedded-controller chassis.
tChild makeVedoModule(const tItemSubject& subject) {
    const tSSGUID chassis = classOfParent(subject);
    const bool embedded = checked(
        [&](tStatus2& status) { return nQZKVQ100::nStorageSessionVEDO::isVAMOChassis({}, chassis, status); });
    return embedded ? make<tVAMOLinkChild>(subject) : make<tVEDOLinkChild>(subject);
}

constexpr std::nullopt_t kAny = std::nullopt;

template <class Owner>
struct tRule {
    std::optional<tStorageClass> category;
    std::optional<tBusType> kind;
    Owner (*create)(const tItemSubject&);
};

/// By category, and by what the product plugs into.
constexpr auto kChildRules = std::to_array<tRule<tChild>>({
    {category::kDevice, bus::kPci, make<tPCIPXILinkChild>},
    {category::kDevice, bus::kPxi, make<tPCIPXILinkChild>},
    {category::kDevice, bus::kPciExpress, make<tPCIPXILinkChild>},
    {category::kDevice, bus::kPxiExpress, make<tPCIPXILinkChild>},
    {category::kDevice, bus::kBuiltIn, make<tBuiltInLinkChild>},
    {category::kDevice, bus::kUsb, make<tUSBLinkChild>},
    {category::kDevice, bus::kNetwork, make<tLegacyNetworkLinkChild>},
    {category::kDevice, kAny, refuse<tChild, kDeviceOnUnknownBus>},
    {category::kMerxChassis, kAny, make<tAccLinkChild>},
    {category::kAccessory, kAny, make<tAccLinkChild>},
    {category::kQubCarrier, kAny, make<tAccLinkChild>},
    {category::kBuiltInCarrier, kAny, make<tAccLinkChild>},
    {category::kMerxModule, kAny, make<tMERXLinkChild>},
    {category::kQubModule, kAny, make<tQUBLinkChild>},
    {category::kVedoChassis, bus::kUsb, make<tUSBLinkChild>},
    {category::kVedoChassis, bus::kPciExpress, make<tPCIPXILinkChild>},
    {category::kVedoChassis, bus::kNetwork, make<tNetworkLinkChild>},
    {category::kVedoChassis, kAny, refuse<tChild, kChassisOnUnknownBus>},
    {category::kVedoModule, kAny, makeVedoModule},
    {category::kRelvaneCarrier, kAny, make<tPCIPXILinkChild>},
    {category::kRelvaneCard, kAny, make<tRelvaneDeviceLinkChild>},
    {category::kRelvaneDevice, kAny, make<tRelvaneLinkChild>},
    {category::kOstrelDevice, bus::kNetwork, make<tNetworkLinkChild>},
    {category::kOstrelDevice, kAny, refuse<tChild, kOstrelOnUnknownBus>},
    {category::kOstrelBank, kAny, make<tOstrelLinkChild>},
});

/// By category, and by what plugs into the product.
constexpr auto kParentRules = std::to_array<tRule<tParent>>({
    {category::kBuiltInCarrier, kAny, make<tBuiltInLinkParent>},
    {category::kRelvaneCarrier, kAny, make<tRelvaneLinkParent>},
    {category::kRelvaneDevice, kAny, make<tRelvaneDeviceLinkParent>},
    {kAny, bus::kNone, make<tNullLinkParent>},
    {kAny, bus::kMerx, make<tMERXLinkParent>},
    {kAny, bus::kVedo, make<tVEDOLinkParent>},
    {kAny, bus::kQub, make<tQUBLinkParent>},
    {kAny, bus::kAccessory, make<tAccLinkParent>},
    {kAny, bus::kVamo, make<tVAMOLinkParent>},
    {kAny, bus::kOstrel, make<tOstrelLinkParent>},
    {kAny, bus::kPci, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kPxi, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kBuiltIn, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kUsb, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kRetired, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kPciExpress, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kPxiExpress, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kNetwork, refuse<tParent, kBusIsNoCarrier>},
    {kAny, bus::kRelvane, refuse<tParent, kBusIsNoCarrier>},
});

auto createByRule(const auto& rules, const tItemSubject& subject, tBusType kind, RaiseSite noHardware,
                  RaiseSite noLink) {
    const tStorageClass itsCategory = nDeviceQueries::getCategory(subject);
    if (category::isAmong(itsCategory, category::kNotCreatable))
        throw expkit::UnexpectedException(noHardware);

    const auto rule = std::ranges::find_if(rules, [&](const auto& each) {
        return each.category.value_or(itsCategory) == itsCategory && each.kind.value_or(kind) == kind;
    });
    auto link = category::isServed(itsCategory) && rule != rules.end() ? rule->create(subject) : nullptr;
    if (!link) throw expkit::UnexpectedException(noLink);
    return link;
}

struct tCarrierRule {
    tLinkKind link;
    tBusType carrier;
};

constexpr auto kAllowedCarriers = std::to_array<tCarrierRule>({
    {tLinkKind::kBuiltIn, bus::kBuiltIn},
    {tLinkKind::kPciPxi, bus::kPci},
    {tLinkKind::kPciPxi, bus::kPciExpress},
    {tLinkKind::kPciPxi, bus::kPxi},
    {tLinkKind::kPciPxi, bus::kPxiExpress},
    {tLinkKind::kUsb, bus::kUsb},
    {tLinkKind::kNetwork, bus::kNetwork},
    {tLinkKind::kVamo, bus::kVedo},
    {tLinkKind::kMerx, bus::kMerx},
    {tLinkKind::kVedo, bus::kVedo},
    {tLinkKind::kRelvane, bus::kRelvane},
    {tLinkKind::kQub, bus::kQub},
    {tLinkKind::kAccessory, bus::kAccessory},
    {tLinkKind::kAccessory, bus::kNone},
    {tLinkKind::kAccessory, bus::kMerx},
    {tLinkKind::kAccessory, bus::kQub},
    {tLinkKind::kRelvaneDevice, bus::kRelvane},
});

}  // namespace

tChild iLinkChild::create(const tItemSubject& subject) {
    return createByRule(kChildRules, subject, nDeviceQueries::getBusKind(subject), kChildOfNoHardware,
                        kNoChild);
}

tParent iLinkParent::create(const tItemSubject& subject) {
    const tBusType carrierKind{nDeviceQueries::getClassI32Attribute(subject, nClassAttribute::kCarrierKind,
                                                                    static_cast<std::int32_t>(bus::kNone))};
    return createByRule(kParentRules, subject, carrierKind, kParentOfNoHardware, kNoParent);
}

void getAllowedCarrierKinds(std::vector<tBusType>& carrierKinds, std::uint32_t linkKind) {
    const tLinkKind link{linkKind};
    const std::size_t before = carrierKinds.size();
    for (const tCarrierRule& rule : kAllowedCarriers) {
        if (rule.link == link) carrierKinds.push_back(rule.carrier);
    }
    if (carrierKinds.size() == before) {
        const RaiseSite site = link < tLinkKind::kNetwork ? kRetiredLinkKind : kUnusedLinkKind;
        throw expkit::ValidationValueException(site);
    }
}

}  // namespace nQZMorwen100
