#include "morwen/item/tCreation.h"

#include <cstdint>
#include <functional>
#include <new>

#include "expkit/com/HResultException.h"
#include "morwen/driver/QuentaException.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/Tags.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using nQZKVQ100::tStorageSandbox;
using tPurpose = tNewItemRequest::tPurpose;

namespace {

constexpr std::uint32_t kSandboxFlags = 0;
constexpr std::uint32_t kSandboxWriterPolicy = 1;

/// An object's GUID may change when it is saved or synchronised. Its name does not.
struct tLastingName {
    tLastingName(const tReader& reader, const tSSGUID& object) {
        checked([&](tStatus2& status) {
            storageClass = reader.getStorageClassForObject(object, status);
            name = reader.getName(object, status);
        });
    }

    tSSGUID find(const tReader& reader) const {
        return checked(
            [&](tStatus2& status) { return reader.getObjectGUIDFromName(storageClass, name, status); });
    }

    tStorageClass storageClass{};
    std::wstring name;
};

/// What a validation may apply. The other writable properties reach a device, another system or the real
/// storage, whatever the session.
bool isAppliedInTheSandbox(std::uint32_t tag) {
    return touches({tag}, nTag::kName, nTag::kParentName, nTag::kSlot, nTag::kYarvoCables,
                   nTag::kAccessorySetting, nTag::kAccessoryValues);
}

}  // namespace

tCreation::tCreation(const ItemContext& context, const tNewItemRequest& request)
    : context_(context),
      request_(request),
      sandbox_(checked([&](tStatus2& status) {
          return tStorageSandbox(context.session, nStorageClass::kSupportedStorageClasses, kSandboxFlags,
                                 kSandboxWriterPolicy, status);
      })),
      sandboxContext_{
          checked([&](tStatus2& status) { return sandbox_.getActualSandboxStorageSessionPtr(status); }),
          context.strings} {}

bool tCreation::readSimulated() const {
    const auto simulated = request_.bag.getOptional(nTag::kIsSimulated);
    if (simulated) request_.handled.insert(nTag::kIsSimulated.id);
    return simulated.value_or(false);
}

tSSGUID tCreation::createModule(tWriter& writer, const tSSGUID& productClass, RaiseSite doesNotFit) const {
    const tSSGUID named = toStorageGuid(qz::cpx::wstringToGuid(request_.bag.get(nTag::kParentName)));
    const tSSGUID carrier = checked(
        [&](tStatus2& status) { return sandbox_.getMatchingObjectGUIDFromInMemoryStorage(named, status); });
    const std::int32_t slot = request_.bag.get(nTag::kSlot);
    request_.handled.insert({nTag::kParentName.id, nTag::kSlot.id});

    const tSSGUID object = checked([&](tStatus2& status) {
        return nQZKVQ100::nStorageSessionMultiClass::createModuleProduct(writer, productClass, carrier, slot,
                                                                         status);
    });
    if (object == kNullGuid) throw expkit::ValidationValueException(doesNotFit);
    return object;
}

tSSGUID tCreation::save(tWriter& writer, const tSSGUID& object, RaiseSite notServed) const {
    const tLastingName name(writer, object);
    saveWrites(writer, context_, request_.message);
    const tSSGUID saved = name.find(writer);
    if (!nDeviceQueries::isServed(writer, saved, tIgnoredStatus()))
        throw expkit::ValidationValueException(notServed);
    return saved;
}

void tCreation::configure(expkit::Item& item) const {
    // Everything in the bag describes the new item, whether or not it is marked as modified.
    TagVector tags = request_.bag.tags();
    item.refreshIfStale();
    item.validateProperties(request_.bag, tags, request_.handled, request_.message);

    if (request_.purpose == tPurpose::kValidate) std::erase_if(tags, std::not_fn(isAppliedInTheSandbox));
    bool applyFlag = false;
    item.applyProperties(request_.bag, tags, applyFlag, request_.message);
}

ItemId tCreation::finish(const std::vector<tSSGUID>& sources) {
    if (request_.purpose == tPurpose::kValidate) {
        tStatus2 reason;
        checked([&](tStatus2& status) { sandbox_.isInIllegalStateForSource(sources, reason, status); });
        nStatus::tStatusHolder::checkAndThrow(reason, context_.strings, &request_.message);
        return {};
    }
    const tLastingName name(openReader(sandboxContext_.session), sources.front());
    checked(context_.strings, &request_.message,
            [&](tStatus2& status) { sandbox_.synchronize(sources, status); });
    // The object is stored, so the creation has succeeded. If it cannot be found again now, the framework
    // learns of it when it is announced.
    try {
        return toItemId(name.find(openReader(context_.session)));
    } catch (const nStatus::QuentaException&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

}  // namespace nQZMorwen100
