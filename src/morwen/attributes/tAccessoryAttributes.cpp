/*
 * Mirrors an accessory's storage object as properties, and writes two of them back. The
 * constructor asks the product's class which of the two values exist, refresh reads the current
 * state through one reader, and fillPropertyBag hands it out. validate and apply share the same
 * write path and differ only in what they do with each writer: one tests the resulting state, the
 * other saves it.
 */
#include "morwen/attributes/tAccessoryAttributes.h"

#include <vector>

#include "morwen/driver/ClassAttributes.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/nDeviceQueries.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using nDeviceQueries::getStorageAttribute;

namespace {

// A product without the attribute, or with zero, doesn't offer the setting.
bool hasSetting(const tItemSubject& subject) {
    return nDeviceQueries::getClassU32Attribute(subject, nClassAttribute::kHasAccessorySetting) != 0;
}

// The class attribute only decides whether the list is offered. Its contents are not used as the
// value, which refresh reads from the object itself.
bool hasValues(const tItemSubject& subject) {
    return !nDeviceQueries::getClassF64VtrAttribute(subject, nClassAttribute::kAccessoryValues).empty();
}

}  // namespace

// Keeps a reference to the subject, which must therefore outlive this object. Whether the two
// values are offered is settled here once and never asked again.
tAccessoryAttributes::tAccessoryAttributes(const tItemSubject& subject)
    : subject_(subject),
      identity_(subject),
      setting_(false, expkit::staticIf(hasSetting(subject))),
      values_({}, expkit::staticIf(hasValues(subject))) {}

void tAccessoryAttributes::refresh() {
    const tSSGUID& object = subject_.object;
    const tReader reader = openReader(subject_.context.session);

    tStatus2 invalidState, stateRead;
    reader.isInInvalidState(object, invalidState, stateRead);
    // When the state itself could not be read, the identity gets a null pointer instead of a
    // status that would say nothing about the object.
    identity_.refresh(reader, noteFailedRead(subject_, stateRead) ? nullptr : &invalidState);
    tStatus2 productRead;
    std::wstring product =
        reader.getAttributeString(object, nStorageAttribute::kAccessoryProductName, productRead);
    // A failed read skips the call, so an empty or partial string never replaces the product name.
    if (!noteFailedRead(subject_, productRead)) identity_.setProductName(std::move(product));
    // The presence starts at -1, and a successful read turns it into 1 or 0.
    setReadAgain(subject_, presence_, [&](tStatus2& status) {
        return nQZKVQ100::nStorageSessionMultiClass::isPresent(reader, object, status) ? 1 : 0;
    });

    // Values that the product doesn't have are not read, so they cause no failed reads to be
    // noted.
    if (setting_.isOffered()) {
        setReadAgain(subject_, setting_, [&](tStatus2& status) {
            return getStorageAttribute<std::uint32_t>(reader, object, nStorageAttribute::kAccessorySetting,
                                                      status) != 0;
        });
    }
    if (values_.isOffered()) {
        setReadAgain(subject_, values_, [&](tStatus2& status) {
            return getStorageAttribute<std::vector<double>>(reader, object,
                                                            nStorageAttribute::kAccessoryValues, status);
        });
    }
}

// The one list of what is registered and put in the bag; a new property must be added here to
// appear in both. The return type is deduced, so this definition has to stand before its callers.
auto tAccessoryAttributes::properties() const {
    return expkit::PropertyGroup(identity_, presence_, setting_, values_);
}

void tAccessoryAttributes::registerTags(TagKindMap& registry) const {
    properties().registerTags(registry);
}

void tAccessoryAttributes::fillPropertyBag(PropertyBagHandle& bag) const {
    properties().addToBag(bag);
}

// Only the two values that write can store are collected; identity and presence are left out.
void tAccessoryAttributes::collectExportTags(TagSet& tags) const {
    setting_.collectExportTags(tags);
    values_.collectExportTags(tags);
}

void tAccessoryAttributes::write(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                 auto&& finish) const {
    if (setting_.isRequested(request)) {
        const std::uint32_t setting = bag.get(nTag::kAccessorySetting) ? 1 : 0;
        // The tags count as handled before anything is written, so they are reported even if the
        // write or finish throws.
        setting_.collectExportTags(handled);
        tWriter writer = openWriter(subject_.context.session);
        checked([&](tStatus2& status) {
            writer.setAttributeU32(subject_.object, nStorageAttribute::kAccessorySetting, setting, status);
        });
        finish(writer);
    }
    // This begins only after finish has dealt with the setting. An exception there leaves the list
    // unwritten.
    if (values_.isRequested(request)) {
        const std::vector<double> values = bag.getList(nTag::kAccessoryValues);
        values_.collectExportTags(handled, values.size());
        tWriter writer = openWriter(subject_.context.session);
        checked([&](tStatus2& status) {
            writer.setAttributeF64Vtr(subject_.object, nStorageAttribute::kAccessoryValues, values, status);
        });
        finish(writer);
    }
}

void tAccessoryAttributes::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                                    std::wstring& message) const {
    // The writer is only tested, and this function never saves it, so the trial values don't reach
    // the storage from here.
    write(bag, request, handled, [&](const tWriter& trial) { requireLegalState(trial, subject_, message); });
}

bool tAccessoryAttributes::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                                 std::wstring& message) const {
    TagSet handled;
    write(bag, request, handled, [&](tWriter& writer) { saveWrites(writer, subject_.context, message); });
    return false;  // The storage's own change event reports it.
}

}  // namespace nQZMorwen100
