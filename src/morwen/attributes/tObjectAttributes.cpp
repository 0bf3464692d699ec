#include "morwen/attributes/tObjectAttributes.h"

#include <mutex>
#include <new>
#include <utility>

#include "morwen/attributes/Deletion.h"
#include "morwen/attributes/ObjectNaming.h"
#include "morwen/driver/BusKinds.h"
#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tExpertStringResources.h"
#include "qzjarvel/NetworkConfigTimeout.h"
#include "qzqtafu/nDeviceAccessor.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using nQZJARVEL_1_0::getNetworkConfigTimeout;
namespace nDeviceAccessor = nQZWQJ100::nDeviceAccessor;

namespace {

// Presence and reachability.
constexpr std::int32_t kYes = 1;
constexpr std::int32_t kNo = 0;
constexpr std::int32_t kUnknown = -1;
constexpr std::int32_t kPresentButNotReady = -2;

constexpr std::uint32_t kReservationUnknown = 0;
constexpr std::uint32_t kReserved = 7000;
constexpr std::uint32_t kNotReserved = 7001;
constexpr std::uint32_t kReservedElsewhere = 7002;

constexpr std::uint32_t kCommandRelease = 0;
constexpr std::uint32_t kCommandTakeOver = 2;

/// The framework has no code of its own for this.
constexpr HRESULT kRefusedReservation = QVSYS_E_TYPE_MISMATCH;

constexpr std::int32_t kLoadTimeoutMs = 60000;
constexpr std::int32_t kQueryTimeoutMs = 5000;

constexpr std::int32_t kEmptyProductText = -1;

/// For a failure that does not undo what has been done. Its text comes first, and what the answer said
/// already follows on a line of its own. Without memory for them both, its text alone is told, for it says
/// what is left to do.
void wordAsWarning(const tExpertStringResources& strings, const tStatus2& status, std::wstring& message) {
    std::wstring text;
    try {
        text = strings.statusToText(status);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (text.empty()) return;
    try {
        if (!message.empty()) {
            text.reserve(text.size() + 1 + message.size());
            text.append(L"\n").append(message);
        }
    } catch (const std::bad_alloc&) {
    }
    message = std::move(text);
}

bool isNetworkDevice(const tItemSubject& subject, bool simulated) {
    const bool remoteCapable = nDeviceQueries::isBackingStoreType(subject.context.session);
    return nDeviceQueries::getBusKind(subject) == nBusKind::kNetwork && !simulated && remoteCapable;
}

}  // namespace

tObjectAttributes::tObjectAttributes(const tItemSubject& subject)
    : subject_(subject),
      identity_(subject),
      isNetworkDevice_(isNetworkDevice(subject, identity_.isSimulated())),
      productTextId_(
          nDeviceQueries::getClassI32Attribute(subject, nClassAttribute::kProductTextId, kEmptyProductText)),
      presence_(kUnknown, isNetworkDevice_ ? Mode::kDynamic : Mode::kStatic),
      reachability_(isNetworkDevice_ ? kUnknown : kYes, expkit::dynamicIf(isNetworkDevice_)),
      reservation_(isNetworkDevice_ ? kReservationUnknown : kReserved, expkit::dynamicIf(isNetworkDevice_)),
      reservationCommand_(expkit::staticIf(isNetworkDevice_)) {
    identity_.setProductName(nDeviceQueries::getClassStringAttribute(subject, nClassAttribute::kProductName));
}

void tObjectAttributes::refresh() {
    const tSSGUID& object = subject_.object;
    {
        const tReader reader = openReader(subject_.context.session);
        tStatus2 presence;
        const bool present = nQZKVQ100::nStorageSessionMultiClass::isPresent(reader, object, presence);
        const bool presenceRead = !noteFailedRead(subject_, presence);
        tStatus2 readiness;
        const bool ready = reader.getAttributeBool(object, nStorageAttribute::kReady, readiness);
        const bool readinessRead = !noteFailedRead(subject_, readiness);
        {
            // What could not be read stays as it was shown.
            const std::scoped_lock guard(lock_);
            if (presenceRead) present_ = present;
            if (readinessRead) notReady_ = readiness.isNotFatal() && !ready;
            updatePresence();
        }
        tStatus2 invalidState, stateRead;
        reader.isInInvalidState(object, invalidState, stateRead);
        identity_.refresh(reader, noteFailedRead(subject_, stateRead) ? nullptr : &invalidState);
    }
    if (productTextId_ == 0) return;
    // A text that could not be read leaves the name as the item showed it, and is read again.
    tStatus2 textRead;
    std::wstring localName = subject_.context.strings->getString(productTextId_, textRead);
    if (!noteFailedRead(subject_, textRead) && !localName.empty())
        identity_.setProductName(std::move(localName));
}

void tObjectAttributes::registerTags(TagKindMap& registry) const {
    expkit::PropertyGroup(identity_, presence_, reachability_, reservation_, reservationCommand_)
        .registerTags(registry);
}

void tObjectAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    identity_.addToBag(bag);
    const std::scoped_lock guard(lock_);
    expkit::PropertyGroup(presence_, reachability_, reservation_).addToBag(bag);
}

bool tObjectAttributes::onLanguageChanged(std::uint32_t /*languageId*/) const noexcept {
    return identity_.hasStatusText() || productTextId_ != 0;
}

void tObjectAttributes::collectExportTags(TagSet& tags) const {
    identity_.collectExportTags(tags);
    reservation_.collectExportTags(tags);
}

bool tObjectAttributes::update(const TagVector& request) {
    if (!holds(request, nTag::kPresence, nTag::kReachability, nTag::kReservationStatus)) return false;
    const tNetworkState known = networkState();
    return storeNetworkState(isNetworkDevice_ ? queryNetworkDevice(known) : known);
}

void tObjectAttributes::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                 std::wstring& /*message*/) const {
    if (isNetworkDevice_) {
        for (const auto& tag : {nTag::kReservationStatus, nTag::kReservationCommand}) {
            if (holds(request, tag)) handled.insert(tag.id);
        }
    }
    if (touches(request, nTag::kName)) {
        const std::wstring name = bag.get(nTag::kName);
        tWriter trial = openWriter(subject_.context.session);
        renameObject(trial, subject_.object, name);
        handled.insert(nTag::kName.id);
    }
}

bool tObjectAttributes::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                              std::wstring& message) {
    if (holds(request, nTag::kReservationStatus)) {
        recordReservationWish(bag.get(nTag::kReservationStatus), message);
    }
    const bool changed = holds(request, nTag::kReservationCommand) &&
                         runReservationCommand(bag.get(nTag::kReservationCommand), message);
    if (touches(request, nTag::kName)) {
        const std::wstring name = bag.get(nTag::kName);
        tWriter writer = openWriter(subject_.context.session);
        renameObject(writer, subject_.object, name);
        saveWrites(writer, subject_.context, message);
    }
    return changed;
}

bool tObjectAttributes::rename(const std::wstring& newName, std::uint32_t flags, ItemId& otherItem) const {
    tWriter writer = openWriter(subject_.context.session);
    const auto oldName = checked([&](tStatus2& status) { return writer.getName(subject_.object, status); });
    if (oldName == newName) return false;

    const tSSGUID displaced = renameObject(writer, subject_.object, newName, flags);
    // Named before the save, so that nothing can fail once the names have changed.
    ItemId displacedItem = displaced == kNullGuid ? ItemId() : toItemId(displaced);
    checked([&](tStatus2& status) { writer.save(status); });
    otherItem = std::move(displacedItem);
    return true;
}

void tObjectAttributes::deleteObject(std::int32_t mode, bool& hadChildren, std::wstring& message,
                                     bool& released) {
    hadChildren = false;
    released = false;
    const tDeleteMode deleteMode = toDeleteMode(mode);
    const bool deletes = deleteMode != tDeleteMode::kCheckOnly;
    tStatus2 release;
    if (deletes && isNetworkDevice_) {
        nQZWXJ100::unreserveNetworkDevice({}, subject_.object, getNetworkConfigTimeout(), release);
        // Should the deletion fail, the item stays, and must not show the device as still held here.
        if (release.isNotFatal()) {
            const std::scoped_lock guard(lock_);
            released = reservation_.set(kNotReserved);
        }
    }
    checked(subject_.context.strings, &message, [&](tStatus2& status) {
        tWriter writer(subject_.context.session, status);
        detachDevice(writer, subject_.object, deleteMode, status);
        hadChildren = deletes && !writer.getChildren(subject_.object, status).empty();
        finishDeletion(writer, subject_.object, deleteMode, status);
    });
    // The deletion stands. A device that could not be released may still be held by this host, with no item
    // left to release it, so the answer says so as it would a warning, ahead of the deletion's own.
    if (release.code != 0) wordAsWarning(*subject_.context.strings, release, message);
}

bool tObjectAttributes::refreshNetworkState(std::int32_t outcome) {
    if (!isNetworkDevice_) return false;
    std::unique_lock guard(lock_);
    const bool present = present_;
    const tNetworkState known = networkState();
    guard.unlock();

    tNetworkState state{kUnknown, kReservationUnknown};
    if (present) state = outcome < 0 ? queryNetworkDevice(known) : tNetworkState{kYes, known.reservation};
    if (state == known) return false;
    storeNetworkState(state);
    return true;
}

tObjectAttributes::tNetworkState tObjectAttributes::networkState() const {
    const std::scoped_lock guard(lock_);
    return {reachability_.value(), reservation_.value()};
}

tObjectAttributes::tNetworkState tObjectAttributes::queryNetworkDevice(tNetworkState state) const {
    tStatus2 status;
    nDeviceAccessor::waitForDeviceToLoad({}, subject_.object, kLoadTimeoutMs, status);
    if (!nDeviceAccessor::isNetworkDeviceReachable(subject_.context.session, subject_.object,
                                                   subject_.productClass, kQueryTimeoutMs, status)) {
        return {kNo, state.reservation};
    }
    const auto answer = attempt([&](tStatus2& queryStatus) {
        return nQZWXJ100::getNetworkDeviceReservationStatus({}, subject_.object, kQueryTimeoutMs,
                                                            queryStatus);
    });
    if (!answer) return {kYes, kReservationUnknown};
    const bool understood = *answer == kReserved || *answer == kNotReserved || *answer == kReservedElsewhere;
    return {kYes, understood ? *answer : state.reservation};
}

bool tObjectAttributes::storeNetworkState(tNetworkState state) {
    const std::scoped_lock guard(lock_);
    bool changed = reachability_.set(state.reachability);
    changed |= reservation_.set(state.reservation);
    changed |= updatePresence();
    return changed;
}

bool tObjectAttributes::updatePresence() {
    if (!present_ || reachability_.value() == kNo) return presence_.set(kNo);
    return presence_.set(notReady_ ? kPresentButNotReady : kYes);
}

void tObjectAttributes::recordReservationWish(std::uint32_t reservation, std::wstring& message) const {
    if (!reservation_.isOffered()) return;
    tWriter writer = openWriter(subject_.context.session);
    checked(subject_.context.strings, &message, [&](tStatus2& status) {
        writer.setAttributeBool(subject_.object, nStorageAttribute::kKeepReserved, reservation == kReserved,
                                status);
        writer.save(status);
    });
}

bool tObjectAttributes::runReservationCommand(std::uint32_t command, std::wstring& message) {
    tStatus2 status;
    if (command == kCommandRelease) {
        nDeviceAccessor::unreserveNetworkDevice({}, subject_.object, getNetworkConfigTimeout(), status);
    } else {
        nDeviceAccessor::reserveNetworkDevice({}, subject_.object, command == kCommandTakeOver ? 1 : 0,
                                              getNetworkConfigTimeout(), status);
    }
    bool changed = false;
    if (status.isNotFatal()) {
        const std::scoped_lock guard(lock_);
        changed = reservation_.set(command == kCommandRelease ? kNotReserved : kReserved);
    }
    changed |= refreshNetworkState(status.code);

    if (status.code == nStatus::kReservationRefused) throw expkit::HResultException(kRefusedReservation);
    nStatus::tStatusHolder::checkAndThrow(status, subject_.context.strings, &message);
    return changed;
}

}  // namespace nQZMorwen100
