/*
 * Reads a device's calibration data from the driver into properties, and writes external
 * calibration dates and a new password back. update looks up the device's name and presence once,
 * then reads only what the request names, and each read that can't be done starts with a failed
 * status instead of being skipped. Driver calls run outside lock_, which is held only while values
 * are stored or copied to a bag. validate tries the password before apply writes anything with it.
 */
#include "morwen/attributes/tCalibrationAttributes.h"

#include <bit>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "morwen/attributes/DueDate.h"
#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzqtafu/Calibration.h"

namespace nQZMorwen100 {

using expkit::dynamicIf;
using nDeviceQueries::getClassBoolAttribute;
using qz::cpx::AbsTime;

namespace {

// Each of these sites marks the read that provided turned down, so that the status tells which one
// it was.
constexpr RaiseSite kNoSelfDate{"tCalibrationAttributes", 261, "Talmoc"};
constexpr RaiseSite kNoSelfTemperature{"tCalibrationAttributes", 281, "Talmoc"};
constexpr RaiseSite kNoExternalDates{"tCalibrationAttributes", 299, "Talmoc"};
constexpr RaiseSite kNoExternalTemperature{"tCalibrationAttributes", 338, "Talmoc"};
constexpr RaiseSite kNoExternalText{"tCalibrationAttributes", 356, "Talmoc"};
constexpr RaiseSite kNoDeviceText{"tCalibrationAttributes", 374, "Talmoc"};

// Stands for the interval until a read succeeds, since zero would look like a number of months.
constexpr std::int32_t kUnknownInterval = -1;

// The attribute for this kind of calibration decides. If the class lacks it, the general
// calibration attribute does, and if that is missing too, the answer is true.
bool supports(const tItemSubject& subject, tAttributeID kind) {
    return getClassBoolAttribute(subject, kind,
                                 getClassBoolAttribute(subject, nClassAttribute::kSupportsCalibration, true));
}

/// The status with which a read starts: one that makes it do nothing unless it is possible.
tStatus2 provided(bool possible, tStatus2 status, RaiseSite site) noexcept {
    // The status is a copy, so refusing one read leaves the caller's lookup status as it was for
    // the next one.
    if (!possible) setStatus(status, nStatus::kNotSupported, site);
    return status;
}

// The driver's time and AbsTime share one bit layout here. The cast compiles only while both have
// the same size and are trivially copyable.
AbsTime readDate(decltype(nQZKVQA100::get1862)* get, const std::wstring& name, tStatus2& status) {
    tSSTimeAbsolute date;
    get({}, name, &date, status);
    return std::bit_cast<AbsTime>(date);
}

template <class T>
std::optional<T> readValue(void (*get)(const std::string&, const std::wstring&, T&, tStatus2&),
                           const std::wstring& name, tStatus2 status) {
    // The value is used only if the status has not failed. Otherwise the result is an empty
    // optional, which clears what the property held.
    T value{};
    get({}, name, value, status);
    return unlessFailed(status, std::move(value));
}

// A request without the current password doesn't throw here; the driver decides on the empty one.
std::wstring currentPassword(const PropertyBagHandle& bag) {
    return bag.getOptional(nTag::kCalibrationPassword).value_or(L"");
}

}  // namespace

// The later initialisers use isSimulated_ and the two support flags, so those members must stay
// declared first. A simulated device still offers the dates and the interval, but no temperatures
// and no external text.
tCalibrationAttributes::tCalibrationAttributes(const tItemSubject& subject)
    : subject_(subject),
      isSimulated_(nDeviceQueries::isSimulated(subject)),
      supportsSelf_(supports(subject, nClassAttribute::kSupportsSelfCalibration)),
      supportsExternal_(supports(subject, nClassAttribute::kSupportsExternalCalibration)),
      supportsAny_(supportsSelf_.value() || supportsExternal_.value()),
      externalFlag_(!isSimulated_ &&
                    getClassBoolAttribute(subject, nClassAttribute::kExternalCalibrationFlag)),
      hasDeviceText_(!isSimulated_ && getClassBoolAttribute(subject, nClassAttribute::kHasCalibrationText)),
      selfDate_(dynamicIf(supportsSelf_.value())),
      selfTemperature_(dynamicIf(supportsSelf_.value() && !isSimulated_)),
      externalDate_(dynamicIf(supportsExternal_.value())),
      externalTemperature_(dynamicIf(supportsExternal_.value() && !isSimulated_)),
      externalText_(dynamicIf(supportsExternal_.value() && !isSimulated_)),
      interval_(kUnknownInterval, dynamicIf(supportsExternal_.value())),
      dueDate_(dynamicIf(supportsExternal_.value())),
      deviceText_(dynamicIf(supportsExternal_.value())) {}

auto tCalibrationAttributes::properties() const {
    return expkit::PropertyGroup(supportsSelf_, supportsExternal_, supportsAny_, externalFlag_, selfDate_,
                                 selfTemperature_, externalDate_, externalTemperature_, externalText_,
                                 interval_, dueDate_, deviceText_);
}

void tCalibrationAttributes::registerTags(TagKindMap& registry) const {
    properties().registerTags(registry);
}

void tCalibrationAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    // Held for the whole copy, so that the bag can't get the external dates of two different
    // reads.
    const std::scoped_lock guard(lock_);
    properties().addToBag(bag);
}

// The value is worked out before the call, so no driver read runs under the lock. The caller must
// not hold lock_ already.
bool tCalibrationAttributes::store(auto& property, auto value) {
    const std::scoped_lock guard(lock_);
    return property.set(std::move(value));
}

bool tCalibrationAttributes::update(const TagVector& request) {
    tStatus2 lookup;
    const auto device = nDeviceQueries::getNameAndPresence(subject_.context.session, subject_.object, lookup);
    const std::wstring& name = device.name;
    // The dates are read only from a device that is present and not simulated. The other reads ask
    // for presence alone, because their properties are not offered for a simulated device or
    // depend on hasDeviceText_, which is false for one.
    const bool real = device.present && !isSimulated_;

    bool changed = false;
    if (selfDate_.isRequested(request)) {
        const auto read = [&](tStatus2& status) { return readDate(nQZKVQA100::get1862, name, status); };
        changed |= store(selfDate_, attempt(read, provided(real, lookup, kNoSelfDate)));
    }
    if (selfTemperature_.isRequested(request)) {
        const tStatus2 status = provided(device.present, lookup, kNoSelfTemperature);
        changed |= store(selfTemperature_, readValue(nQZKVQA100::get1864, name, status));
    }
    // One request for any of the three reads them all, because the due date may have to be worked
    // out from the other two.
    if (externalDate_.isRequested(request) || interval_.isRequested(request) ||
        dueDate_.isRequested(request)) {
        changed |= updateExternalDates(name, provided(real, lookup, kNoExternalDates));
    }
    if (externalTemperature_.isRequested(request)) {
        const tStatus2 status = provided(device.present, lookup, kNoExternalTemperature);
        changed |= store(externalTemperature_, readValue(nQZKVQA100::get1867, name, status));
    }
    if (externalText_.isRequested(request)) {
        auto note = readValue(nQZKVQA100::get1861, name, provided(device.present, lookup, kNoExternalText));
        // Only the text of the note is kept. A failed read gives no value rather than an empty
        // text.
        changed |= store(externalText_, note ? std::optional(std::move(note->text)) : std::nullopt);
    }
    if (deviceText_.isRequested(request)) {
        changed |= updateDeviceText(provided(device.present && hasDeviceText_, lookup, kNoDeviceText));
    }
    return changed;
}

// The three reads run in a row on one status, which is a copy, so an error here doesn't reach the
// other reads in update.
bool tCalibrationAttributes::updateExternalDates(const std::wstring& name, tStatus2 status) {
    const AbsTime date = readDate(nQZKVQA100::get1865, name, status);
    std::uint32_t months = 0;
    nQZKVQA100::get1868({}, name, months, status);
    AbsTime dueDate = readDate(nQZKVQA100::get3056, name, status);
    // A device that doesn't give a due date gets one from date and interval: 15 March 2023 and 24
    // months give 15 March 2025. Clearing also drops an error of the first two reads, but
    // addMonths sets a new one if the date or the interval is zero.
    if (status.isFatal()) {
        status.clear();
        dueDate = addMonths(date, months, status);
    }

    // All three change under one lock, so no bag shows a new date beside an old interval. They
    // also share the status: if no due date could be found, date and interval are emptied as well.
    const std::scoped_lock guard(lock_);
    bool changed = externalDate_.set(unlessFailed(status, date));
    changed |= interval_.set(unlessFailed(status, static_cast<std::int32_t>(months)));
    changed |= dueDate_.set(unlessFailed(status, dueDate));
    return changed;
}

bool tCalibrationAttributes::updateDeviceText(tStatus2 status) {
    // The device's lock covers the use of its client, and store then takes lock_ inside it. Code
    // that needs both must keep this order, or two threads can block each other.
    const std::scoped_lock device(subject_.device.lock);
    return store(deviceText_, nDeviceQueries::readDeviceText(subject_.device.client.get(),
                                                             nDeviceAttribute::kCalibrationText, status));
}

void tCalibrationAttributes::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                      std::wstring& message) const {
    bool concerned = false;
    // Marks a tag as handled, and remembers that at least one was requested.
    const auto takeCharge = [&](bool requested, auto tag) {
        if (requested) handled.insert(tag.id);
        concerned |= requested;
    };
    takeCharge(externalDate_.isRequested(request), nTag::kExternalCalibrationDate);
    takeCharge(dueDate_.isRequested(request), nTag::kExternalCalibrationDueDate);
    takeCharge(holds(request, nTag::kCalibrationPassword), nTag::kCalibrationPassword);
    takeCharge(holds(request, nTag::kNewCalibrationPassword), nTag::kNewCalibrationPassword);
    // Without this, a request that has nothing to do with calibration would open a session on the
    // device.
    if (!concerned) return;

    // The driver checks a password only by opening a calibration session with it.
    const std::wstring password = currentPassword(bag);
    const std::wstring name = nDeviceQueries::getDeviceName(subject_.context.session, subject_.object);
    checked(subject_.context.strings, &message, [&](tStatus2& status) {
        std::uint32_t session = 0;
        nQZKVQA100::QVAPIInitExtCal(name, password, session, status);
        // The session is closed before checked looks at the status, so an exception can't leave it
        // open. Cancelling ends it without completing a calibration.
        nQZKVQA100::QVAPICloseExtCal(session, nQZKBJ100::tEndCalAction::kCancel, status);
    });
}

bool tCalibrationAttributes::apply(const PropertyBagHandle& bag, const TagVector& request,
                                   bool& /*applyFlag*/, std::wstring& message) const {
    // The name is looked up anew for each write. A failure throws, so the writes after it are not
    // made, while those before it stay.
    const auto write = [&](auto&& call) {
        const std::wstring name = nDeviceQueries::getDeviceName(subject_.context.session, subject_.object);
        checked(subject_.context.strings, &message, [&](tStatus2& status) { call(name, status); });
    };
    const auto writeDate = [&](auto* set, expkit::Tag<AbsTime> tag) {
        const auto date = std::bit_cast<tSSTimeAbsolute>(bag.get(tag));
        write([&](const std::wstring& name, tStatus2& status) { set({}, name, date, status); });
    };

    const bool writesDate = externalDate_.isRequested(request);
    const bool writesDueDate = dueDate_.isRequested(request);
    if (writesDate) writeDate(nQZKVQA100::set1865, nTag::kExternalCalibrationDate);
    if (writesDueDate) writeDate(nQZKVQA100::set3056, nTag::kExternalCalibrationDueDate);
    // The current password alone changes nothing; it is only used together with a new one.
    if (holds(request, nTag::kNewCalibrationPassword)) {
        const std::wstring password = currentPassword(bag);
        const std::wstring newPassword = bag.get(nTag::kNewCalibrationPassword);
        write([&](const std::wstring& name, tStatus2& status) {
            nQZKVQA100::QVAPIChangeExtCalPassword(name, password, newPassword, status);
        });
    }
    // A changed password is not counted, since no property here holds it.
    return writesDate || writesDueDate;
}

}  // namespace nQZMorwen100
