#include <memory>

#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/View.h"

namespace standin {
namespace {

template <class T>
T requiredAttribute(std::string_view call, const Reader& reader, const tSSGUID& id, tAttributeID attribute,
                    tStatus2& status) noexcept {
    return objectCall(call, reader, id, status, [&](const StoredObject& object) {
        T value{};
        readValue(object.attributes, attribute, value, status);
        return value;
    });
}

/// One that is missing reads as zero or empty, without an error.
template <class T>
T optionalAttribute(std::string_view call, const Reader& reader, const tSSGUID& id, tAttributeID attribute,
                    tStatus2& status) noexcept {
    return objectCall(call, reader, id, status, [&](const StoredObject& object) {
        T value{};
        if (object.attributes.contains(attribute)) readValue(object.attributes, attribute, value, status);
        return value;
    });
}

}  // namespace

Reader::tView* openView(std::string_view call, nQZKVQ100::iStorageSession* session, StorageLock::Mode mode,
                        tStatus2& status) noexcept {
    return driverCall(call, status, [&] {
        require(session != nullptr, statuses::kNullPointer);
        auto view = std::make_unique<Reader::tView>(*session->storage);
        if (mode == StorageLock::Mode::kWrite) {
            view->transaction.emplace(view->storage);
        } else {
            view->lock.emplace(view->storage, mode);
        }
        require(view->storage.available, statuses::kUnavailable);
        return view.release();
    });
}

}  // namespace standin

namespace nQZKVQ100 {

using namespace standin;

tStorageSessionReaderWithLock::tStorageSessionReaderWithLock(iStorageSession* session, tStatus2& status)
    : view_(openView("openReader", session, StorageLock::Mode::kRead, status)) {}

tStorageSessionReaderWithLock::~tStorageSessionReaderWithLock() {
    const TestWork ownWork;
    const std::unique_ptr<tView> closed(view_);
}

tURL Reader::getHostURL(tStatus2& status) const {
    return driverCall("getHostURL", status, [&] { return tURL(viewOf(*this).storage.backingStoreType); });
}

std::vector<tStorageClass> Reader::getSupportedStorageClasses(tStatus2& status) const {
    return readCall("getSupportedStorageClasses", *this, status, [](const Contents&) {
        std::vector<tStorageClass> supported(kFamilies.size());
        std::ranges::transform(kFamilies, supported.begin(), &Family::storageClass);
        return supported;
    });
}

void Reader::appendObjectsForStorageClass(tStorageClass storageClass, std::vector<tSSGUID>& objects,
                                          tStatus2& status) const {
    readCall("appendObjectsForStorageClass", *this, status, [&](const Contents& contents) {
        const GuidSet& found = contents.ofClass(storageClass);
        objects.insert(objects.end(), found.begin(), found.end());
    });
}

tStorageClass Reader::getStorageClassForObject(const tSSGUID& object, tStatus2& status) const {
    return objectCall("getStorageClassForObject", *this, object, status,
                      [](const StoredObject& found) { return found.storageClass(); });
}

tSSGUID Reader::getClassIDForObject(const tSSGUID& object, tStatus2& status) const {
    return objectCall("getClassIDForObject", *this, object, status,
                      [](const StoredObject& found) { return found.product->id; });
}

tSSGUID Reader::getParent(const tSSGUID& object, tStatus2& status) const {
    return objectCall("getParent", *this, object, status,
                      [](const StoredObject& found) { return found.parent; });
}

std::vector<tSSGUID> Reader::getChildren(const tSSGUID& object, tStatus2& status) const {
    return readCall("getChildren", *this, status, [&](const Contents& contents) {
        const GuidSet& children = contents.childrenOf(contents.at(object).id);
        return std::vector(children.begin(), children.end());
    });
}

std::wstring Reader::getName(const tSSGUID& object, tStatus2& status) const {
    return objectCall("getName", *this, object, status, [](const StoredObject& found) { return found.name; });
}

tSSGUID Reader::getObjectGUIDFromName(tStorageClass storageClass, const std::wstring& name,
                                      tStatus2& status) const {
    return readCall("getObjectGUIDFromName", *this, status, [&](const Contents& contents) {
        const StoredObject* found = contents.named(familyOf(storageClass).nameSpace(), name);
        require(found && found->storageClass() == storageClass, statuses::kNoSuchObject);
        return found->id;
    });
}

bool Reader::isNameInUse(tStorageClass storageClass, const std::wstring& name, tSSGUID& holder,
                         tStatus2& status) const {
    return readCall("isNameInUse", *this, status, [&](const Contents& contents) {
        const StoredObject* found = contents.named(familyOf(storageClass).nameSpace(), name);
        if (found) holder = found->id;
        return found != nullptr;
    });
}

std::wstring Reader::getUniqueName(tStorageClass storageClass, const std::wstring& base,
                                   tStatus2& status) const {
    return readCall("getUniqueName", *this, status, [&](const Contents& contents) {
        return uniqueName(contents, familyOf(storageClass).nameSpace(), base);
    });
}

bool Reader::getAttributeBool(const tSSGUID& object, tAttributeID attribute, tStatus2& status) const {
    return requiredAttribute<bool>("getAttributeBool", *this, object, attribute, status);
}

std::uint32_t Reader::getAttributeU32(const tSSGUID& object, tAttributeID attribute, tStatus2& status) const {
    return optionalAttribute<std::uint32_t>("getAttributeU32", *this, object, attribute, status);
}

std::wstring Reader::getAttributeString(const tSSGUID& object, tAttributeID attribute,
                                        tStatus2& status) const {
    return requiredAttribute<Text>("getAttributeString", *this, object, attribute, status).text;
}

Names Reader::getAttributeStringVtr(const tSSGUID& object, tAttributeID attribute, tStatus2& status) const {
    return optionalAttribute<Names>("getAttributeStringVtr", *this, object, attribute, status);
}

nQZYBJ100::tValuePtr Reader::getAttributeValue(const tSSGUID& object, tAttributeID attribute,
                                               tStatus2& status) const {
    return objectCall("getAttributeValue", *this, object, status, [&](const StoredObject& found) {
        require(found.attributes.contains(attribute), statuses::kNoSuchAttribute);
        return nQZYBJ100::tValuePtr(found.attributes.at(attribute));
    });
}

bool Reader::isSimulated(const tSSGUID& object, tStatus2& status) const {
    return objectCall("isSimulated", *this, object, status,
                      [](const StoredObject& found) { return found.simulated; });
}

bool Reader::isDeletable(const tSSGUID& object, tStatus2& status) const {
    return objectCall("isDeletable", *this, object, status, canBeDeleted);
}

bool Reader::isInInvalidState(const tSSGUID& object, tStatus2& reason, tStatus2& status) const {
    return objectCall("isInInvalidState", *this, object, status, [&](const StoredObject& found) {
        report(reason, found.invalidState);
        return found.invalidState != 0;
    });
}

bool Reader::isInIllegalState(const tSSGUID& object, tStatus2& reason, tStatus2& status) const {
    return readCall("isInIllegalState", *this, status, [&](const Contents& contents) {
        const std::int32_t code = checkLegality(contents, contents.at(object));
        report(reason, code);
        return code != 0;
    });
}

}  // namespace nQZKVQ100
