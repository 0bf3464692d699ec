#include "morwen/attributes/tPowerUpAttributes.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/Channels.h"

namespace nQZMorwen100 {

using namespace nQZKVQA100;
using expkit::dynamicIf;
using nDeviceQueries::getClassBoolAttribute, nDeviceQueries::getClassStringAttribute;

namespace {

constexpr RaiseSite kWrongDigitalCount{"tPowerUpAttributes", 259, "Talmoc"};
constexpr RaiseSite kWrongPullCount{"tPowerUpAttributes", 283, "Talmoc"};
constexpr RaiseSite kWrongAnalogCount{"tPowerUpAttributes", 298, "Talmoc"};

bool namesAny(const tItemSubject& subject, tAttributeID channels) {
    return !getClassStringAttribute(subject, channels).empty();
}

/// Joins the driver's parallel lists into entries. Lists of unequal length count as a failed read.
template <class Entry, class... Columns>
std::optional<std::vector<Entry>> join(const tStatus2& status, const std::vector<std::wstring>& names,
                                       const Columns&... columns) {
    if (status.isFatal() || ((columns.size() != names.size()) || ...)) return std::nullopt;
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], columns[i]...});
    return entries;
}

auto readDigital(decltype(QVAPIGetPowerUpStatesDigital)* get, const std::wstring& device) {
    tStatus2 status;
    std::vector<std::wstring> lines;
    std::vector<std::int32_t> values;
    get({}, device, lines, values, status);
    return join<tDigitalEntry>(status, lines, values);
}

auto readLogicFamily(const std::wstring& device) {
    tStatus2 status;
    std::int32_t family = 0;
    QVAPIGetPowerUpStatesDigitalLogicFamily({}, device, family, status);
    return unlessFailed(status, family);
}

auto readAnalog(const std::wstring& device) {
    tStatus2 status;
    std::vector<std::wstring> outputs;
    get231F(device, outputs, status);
    std::wstring allOutputs;
    cpVectorToStringWc(outputs, allOutputs, status);

    std::vector<std::wstring> channels;
    std::vector<double> values;
    std::vector<std::int32_t> types;
    QVAPIGetSubsetPowerUpStatesWithOutputTypeStaticAO({}, allOutputs, channels, values, types, status);
    return join<tAnalogOutputEntry>(status, channels, values, types);
}

}  // namespace

tPowerUpAttributes::tPowerUpAttributes(const tItemSubject& subject)
    : subject_(subject),
      hasDigital_(getClassBoolAttribute(subject, nClassAttribute::kHasDigitalPowerUp)),
      hasPulls_(namesAny(subject, nClassAttribute::kPullUpLines)),
      hasAnalog_(namesAny(subject, nClassAttribute::kAnalogPowerUpChannels)),
      digital_(dynamicIf(hasDigital_.value())),
      logicFamily_(dynamicIf(hasDigital_.value())),
      pulls_(dynamicIf(hasPulls_.value())),
      analog_(dynamicIf(hasAnalog_.value())) {}

auto tPowerUpAttributes::properties() const {
    return expkit::PropertyGroup(hasDigital_, hasPulls_, hasAnalog_, digital_, logicFamily_, pulls_, analog_);
}

void tPowerUpAttributes::registerTags(TagKindMap& registry) const {
    properties().registerTags(registry);
}

void tPowerUpAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    const std::scoped_lock guard(lock_);
    properties().addToBag(bag);
}

bool tPowerUpAttributes::update(const TagVector& request) {
    bool changed = false;
    const auto updateOne = [&](auto& property, auto&& read) {
        if (!property.isRequested(request)) return;
        auto value = read(deviceName());
        const std::scoped_lock guard(lock_);
        changed |= property.set(std::move(value));
    };
    updateOne(digital_, [](const auto& device) { return readDigital(QVAPIGetPowerUpStatesDigital, device); });
    updateOne(logicFamily_, readLogicFamily);
    updateOne(pulls_, [](const auto& device) { return readDigital(QVAPIGetPullUpPullDownDigital, device); });
    updateOne(analog_, readAnalog);
    return changed;
}

void tPowerUpAttributes::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                  std::wstring& /*message*/) const {
    const auto validateList = [&](const auto& property, auto* listChannels, RaiseSite wrongCount) {
        if (!property.isRequested(request)) return;
        const std::size_t entries = property.readFrom(bag).size();
        property.collectExportTags(handled, entries);

        const std::wstring device = deviceName();
        std::vector<std::wstring> channels;
        checked([&](tStatus2& status) { listChannels(device, channels, status); });
        if (channels.size() != entries) throw expkit::ValidationValueException(wrongCount);
    };
    validateList(digital_, get2320, kWrongDigitalCount);
    if (logicFamily_.isRequested(request)) logicFamily_.collectExportTags(handled);
    validateList(pulls_, get2320, kWrongPullCount);
    validateList(analog_, get231F, kWrongAnalogCount);
}

bool tPowerUpAttributes::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                               std::wstring& message) const {
    bool written = false;
    const auto applyOne = [&](const auto& property, auto&& write) {
        if (!property.isRequested(request)) return;
        const auto value = property.readFrom(bag);
        checked(subject_.context.strings, &message, [&](tStatus2& status) { write(value, status); });
        written = true;
    };
    const auto digitalWriter = [&](auto* set) {
        return [this, set](const std::vector<tDigitalEntry>& entries, tStatus2& status) {
            set({}, deviceName(), column(entries, &tDigitalEntry::line),
                column(entries, &tDigitalEntry::value), status);
        };
    };
    applyOne(digital_, digitalWriter(QVAPISetPowerUpStatesDigital));
    applyOne(logicFamily_, [&](std::int32_t family, tStatus2& status) {
        QVAPISetPowerUpStatesDigitalLogicFamily({}, deviceName(), family, status);
    });
    applyOne(pulls_, digitalWriter(QVAPISetPullUpPullDownDigital));
    applyOne(analog_, [](const std::vector<tAnalogOutputEntry>& entries, tStatus2& status) {
        QVAPISetSubsetPowerUpStatesWithOutputTypeStaticAO(
            {}, column(entries, &tAnalogOutputEntry::channel), column(entries, &tAnalogOutputEntry::value),
            column(entries, &tAnalogOutputEntry::outputType), status);
    });
    return written;
}

std::wstring tPowerUpAttributes::deviceName() const {
    return nDeviceQueries::getDeviceName(subject_.context.session, subject_.object);
}

}  // namespace nQZMorwen100
