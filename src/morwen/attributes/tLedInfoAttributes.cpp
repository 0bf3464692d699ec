#include "morwen/attributes/tLedInfoAttributes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/Decimal.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/nDeviceQueries.h"

namespace nQZMorwen100 {

using nQZWQJ100::iLEDController;
using nQZWQJ100::tLedRecord;

namespace {

constexpr RaiseSite kUnknownType{"tLedInfoAttributes", 83};
constexpr RaiseSite kUnknownName{"tLedInfoAttributes", 114};
constexpr RaiseSite kImpossibleCount{"tLedInfoAttributes", 151};
constexpr RaiseSite kNoControllerToUpdate{"tLedInfoAttributes", 213};
constexpr RaiseSite kNoControllerToValidate{"tLedInfoAttributes", 266};
constexpr RaiseSite kNotTheDevicesLeds{"tLedInfoAttributes", 284};
constexpr RaiseSite kNoControllerToRead{"tLedInfoAttributes", 321};
constexpr RaiseSite kNoControllerToWrite{"tLedInfoAttributes", 352};

struct tLedType {
    std::uint32_t type;
    std::wstring_view name;
};

constexpr std::array<tLedType, 2> kLedTypes{{{0, L"Status"}, {1, L"ai"}}};

std::wstring makeLedName(const tLedRecord& led, tStatus2& status) {
    const auto* const type = std::ranges::find(kLedTypes, led.type, &tLedType::type);
    if (type == kLedTypes.end()) {
        setStatus(status, nStatus::kInternalError, kUnknownType);
        return {};
    }
    std::wstring name(type->name);
    if (led.number != tLedRecord::kNoNumber) name += std::to_wstring(led.number);
    return name;
}

tLedRecord parseLedName(std::wstring_view name, std::uint32_t state) {
    const std::wstring_view prefix = name.substr(0, name.find_first_of(L"0123456789"));
    const std::wstring_view number = name.substr(prefix.size());
    const auto* const type = std::ranges::find(kLedTypes, prefix, &tLedType::name);
    if (type == kLedTypes.end()) throw expkit::ValidationValueException(kUnknownName);
    return {type->type, number.empty() ? tLedRecord::kNoNumber : parseDecimal(number).value, state};
}

std::vector<tLedEntry> readLeds(iLEDController& controller, tStatus2& status) {
    std::vector<tLedRecord> records;
    controller.getLeds(records, status);
    std::vector<tLedEntry> entries;
    entries.reserve(records.size());
    for (const tLedRecord& record : records) entries.push_back({makeLedName(record, status), record.state});
    return entries;
}

/// An LED that the bag does not name keeps the name that it has.
std::vector<tLedEntry> readLedValuesFromBag(const PropertyBagHandle& bag,
                                            const std::vector<tLedEntry>& current) {
    const std::int32_t count = bag.get(nTag::kLeds.count);
    if (count < 0 || std::cmp_greater(count, current.size())) {
        throw expkit::ValidationValueException(kImpossibleCount);
    }
    return bag.getList(nTag::kLeds, current);
}

bool hasLeds(const tItemSubject& subject) {
    return !nDeviceQueries::isSimulated(subject) &&
           nDeviceQueries::getClassBoolAttribute(subject, nClassAttribute::kHasLeds);
}

}  // namespace

tLedInfoAttributes::tLedInfoAttributes(const tItemSubject& subject)
    : device_(subject.device), leds_(expkit::dynamicIf(hasLeds(subject))) {}

void tLedInfoAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    const std::scoped_lock guard(lock_);
    leds_.addToBag(bag);
}

bool tLedInfoAttributes::update(const TagVector& request) {
    if (!leds_.isRequested(request)) return false;
    auto leds = attempt([&](tStatus2& status) -> std::vector<tLedEntry> {
        const std::scoped_lock device(device_.lock);
        if (auto* const controller = getLedController()) return readLeds(*controller, status);
        setStatus(status, nStatus::kInternalError, kNoControllerToUpdate);
        return {};
    });
    const std::scoped_lock guard(lock_);
    return leds_.set(std::move(leds));
}

void tLedInfoAttributes::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                  std::wstring& /*message*/) const {
    if (!leds_.isRequested(request)) return;
    tStatus2 status;
    const auto current = readCurrentLeds(kNoControllerToValidate, status);
    const auto wanted = readLedValuesFromBag(bag, current);
    leds_.collectExportTags(handled, wanted.size());
    if (status.isFatal() || wanted.size() != current.size()) {
        throw expkit::ValidationValueException(kNotTheDevicesLeds);
    }
}

bool tLedInfoAttributes::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                               std::wstring& /*message*/) const {
    if (!leds_.isRequested(request)) return false;
    const auto current =
        checked([&](tStatus2& status) { return readCurrentLeds(kNoControllerToRead, status); });
    std::vector<tLedRecord> records;
    for (const tLedEntry& led : readLedValuesFromBag(bag, current)) {
        records.push_back(parseLedName(led.name, led.state));
    }

    const std::scoped_lock device(device_.lock);
    checked([&](tStatus2& status) { requireLedController(kNoControllerToWrite).setLeds(records, status); });
    return true;
}

iLEDController* tLedInfoAttributes::getLedController() const {
    return nDeviceQueries::queryDeviceInterface<iLEDController>(device_.client.get());
}

iLEDController& tLedInfoAttributes::requireLedController(RaiseSite site) const {
    iLEDController* const controller = getLedController();
    if (!controller) throw expkit::UnexpectedException(site);
    return *controller;
}

std::vector<tLedEntry> tLedInfoAttributes::readCurrentLeds(RaiseSite noController, tStatus2& status) const {
    const std::scoped_lock device(device_.lock);
    return readLeds(requireLedController(noController), status);
}

}  // namespace nQZMorwen100
