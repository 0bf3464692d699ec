#include "morwen/link/tPCIPXILinkChild.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/Decimal.h"
#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/link/YarvoCable.h"
#include "qz/cpx/NoCase.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using nDeviceQueries::getClassI32Attribute, nDeviceQueries::getClassU32Attribute;
using nStorageAttribute::kPxiChassis, nStorageAttribute::kPxiSlot;

namespace {

constexpr RaiseSite kWrongPrefix{"tPCIPXILinkChild", 32};
constexpr RaiseSite kNothingAfterPrefix{"tPCIPXILinkChild", 40};
constexpr RaiseSite kNotANumber{"tPCIPXILinkChild", 48};
constexpr RaiseSite kCableNotChangeable{"tPCIPXILinkChild", 303};
constexpr RaiseSite kChassisOfRealBoard{"tPCIPXILinkChild", 345};
constexpr RaiseSite kSlotOfRealBoard{"tPCIPXILinkChild", 365};

constexpr std::wstring_view kChassisPrefix = L"PXI";

constexpr std::int32_t kTakesCable = 1;
constexpr std::array<std::int32_t, 3> kTakesNoCable{-1, 0, 2};
constexpr std::uint32_t kFirstCableNumber = 1;
constexpr auto kCableTag = nTag::kYarvoCables.tagOf(&tYARVOCableLink::cable);

std::optional<std::int32_t> unlessZero(std::uint32_t value) noexcept {
    return value == 0 ? std::nullopt : std::optional(static_cast<std::int32_t>(value));
}

std::uint32_t requestedChassis(const PropertyBagHandle& bag) {
    const std::wstring name = bag.get(nTag::kParentName);
    return checked([&](tStatus2& status) { return parseChassisName(name, status); });
}

std::uint32_t requestedSlot(const PropertyBagHandle& bag) {
    return static_cast<std::uint32_t>(bag.get(nTag::kSlot));
}

}  // namespace

std::uint32_t parseChassisName(const std::wstring& name, tStatus2& status) noexcept {
    const auto refuse = [&](RaiseSite site) {
        setStatus(status, nStatus::kInternalError, site);
        return 0U;
    };
    if (!name.starts_with(kChassisPrefix)) return refuse(kWrongPrefix);
    if (name.size() == kChassisPrefix.size()) return refuse(kNothingAfterPrefix);
    const tDecimal number = parseDecimal(std::wstring_view(name).substr(kChassisPrefix.size()));
    return number.isExact && number.rest.empty() ? number.value : refuse(kNotANumber);
}

tPCIPXILinkChild::tPCIPXILinkChild(const tItemSubject& subject)
    : subject_(subject),
      cableCapability_(getClassI32Attribute(subject, nClassAttribute::kCableCapability)),
      isSimulated_(nDeviceQueries::isSimulated(subject)),
      slotsUsed_(static_cast<std::int32_t>(getClassU32Attribute(subject, nClassAttribute::kBoardSlotSpan,
                                                                static_cast<std::uint32_t>(kUnknown)))),
      productLinkWidth_(getClassU32Attribute(subject, nClassAttribute::kBoardLinkWidth)),
      cables_(expkit::staticIf(cableCapability_ == kTakesCable)) {}

void tPCIPXILinkChild::refresh() {
    refreshBusLocation();

    const tSSGUID& board = subject_.object;
    const tReader reader(subject_.context.session, tNotedStatus(subject_));
    setReadAgain(subject_, chassis_, [&](tStatus2& status) {
        const std::uint32_t chassis = reader.getAttributeU32(board, kPxiChassis, status);
        return chassis == 0 ? std::wstring() : std::wstring(kChassisPrefix) + std::to_wstring(chassis);
    });
    setReadAgain(subject_, slot_, [&](tStatus2& status) {
        return unlessZero(reader.getAttributeU32(board, kPxiSlot, status));
    });
    if (cables_.isOffered()) {
        setReadAgain(subject_, cables_, [&](tStatus2& status) {
            return std::vector{
                tYARVOCableLink{kFirstCableNumber, getConnectedYARVOCable(reader, board, status)}};
        });
    }
}

bool tPCIPXILinkChild::isOnTheBus(tStatus2& status) const {
    const tReader reader(subject_.context.session, status);
    return !reader.isSimulated(subject_.object, status) &&
           nQZKVQ100::nStorageSessionMultiClass::isPresent(reader, subject_.object, status);
}

void tPCIPXILinkChild::refreshBusLocation() {
    // A board whose place could not be told stays where it was shown.
    tStatus2 placeRead;
    const bool onTheBus = isOnTheBus(placeRead);
    if (noteFailedRead(subject_, placeRead)) return;
    const auto read = [&](tAttributeID attribute, tStatus2& status) -> std::uint32_t {
        if (!onTheBus) return 0;
        return nDeviceQueries::getDeviceU32Attribute(subject_.context.session, subject_.device.client.get(),
                                                     subject_.object, attribute, status);
    };
    const auto number = [&](tAttributeID attribute) {
        return [&read, attribute](tStatus2& status) { return read(attribute, status); };
    };
    const auto width = [&](tAttributeID attribute) {
        return [&read, attribute](tStatus2& status) { return unlessZero(read(attribute, status)); };
    };
    const std::scoped_lock device(subject_.device.lock);
    setReadAgain(subject_, busNumber_, number(nDeviceAttribute::kBusNumber));
    setReadAgain(subject_, deviceNumber_, number(nDeviceAttribute::kDeviceNumber));
    setReadAgain(subject_, functionNumber_, number(nDeviceAttribute::kFunctionNumber));
    setReadAgain(subject_, linkWidth_, width(nDeviceAttribute::kLinkWidth));
    setReadAgain(subject_, maxLinkWidth_, width(nDeviceAttribute::kMaxLinkWidth));
}

void tPCIPXILinkChild::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                std::wstring& message) {
    if (holds(request, kCableTag)) {
        if (std::ranges::find(kTakesNoCable, cableCapability_) != kTakesNoCable.end())
            throw expkit::ValidationValueException(kCableNotChangeable);
        const std::wstring cable = bag.get(kCableTag);
        tWriter trial = openWriter(subject_.context.session);
        if (writeCable(trial, cable)) requireLegalState(trial, subject_, message);
        handled.insert(kCableTag.id);
    }

    // A board moves to its new chassis and slot at once: it is the two together that have to be free.
    const bool movesChassis = chassis_.isRequested(request);
    const bool movesSlot = slot_.isRequested(request);
    if (!movesChassis && !movesSlot) return;
    if (!isSimulated_) {
        throw expkit::ValidationValueException(movesChassis ? kChassisOfRealBoard : kSlotOfRealBoard);
    }
    tWriter trial = openWriter(subject_.context.session);
    if (movesChassis) writePlace(trial, kPxiChassis, requestedChassis(bag));
    if (movesSlot) writePlace(trial, kPxiSlot, requestedSlot(bag));
    requireLegalState(trial, subject_, message);
    if (movesChassis) chassis_.collectExportTags(handled);
    if (movesSlot) slot_.collectExportTags(handled);
}

bool tPCIPXILinkChild::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                             std::wstring& message) {
    tWriter writer = openWriter(subject_.context.session);
    if (holds(request, kCableTag)) writeCable(writer, bag.get(kCableTag));
    if (chassis_.isRequested(request)) writePlace(writer, kPxiChassis, requestedChassis(bag));
    if (slot_.isRequested(request)) writePlace(writer, kPxiSlot, requestedSlot(bag));
    saveWrites(writer, subject_.context, message);
    return false;  // The storage's change events report the new place of a board.
}

bool tPCIPXILinkChild::writeCable(tWriter& writer, const std::wstring& cable) const {
    const tSSGUID& board = subject_.object;
    const std::wstring current =
        checked([&](tStatus2& status) { return getConnectedYARVOCable(writer, board, status); });
    // The board's own cable in other letter case is still its own; to leave it might delete it.
    if (qz::cpx::compareNoCase(current, cable) == 0) return false;

    checked([&](tStatus2& status) {
        if (!current.empty()) disconnectFromYARVOCable(writer, board, fromItemId(current), status);
    });
    checked([&](tStatus2& status) {
        if (!cable.empty()) connectToYARVOCable(writer, board, isSimulated_, fromItemId(cable), status);
    });
    return true;
}

void tPCIPXILinkChild::writePlace(tWriter& writer, tAttributeID attribute, std::uint32_t value) const {
    checked([&](tStatus2& status) {
        writer.setAttributeValue(subject_.object, attribute, nQZYBJ100::tValuePtr(value), status);
    });
}

}  // namespace nQZMorwen100
