#include "morwen/link/tAccLinkChild.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/StorageWrites.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using namespace nStorageAttribute;
using tConnection = tAccLinkChild::tConnection;

namespace {

constexpr RaiseSite kNotAnAccessory{"tAccLinkChild", 61};

constexpr auto kConnections = std::to_array<tConnection>({
    {nStorageClass::kMerxChassis, true, kMerxDevice, std::nullopt},
    {nStorageClass::kAccessory, false, kAccessoryDevice, kAccessoryPosition},
    {nStorageClass::kQubCarrier, true, kQubDevice, kQubPosition},
    {nStorageClass::kBuiltInCarrier, true, kBuiltInCarrierDevice, kBuiltInCarrierPosition},
});

/// The ways of controlling a Merx chassis that go through another device.
constexpr std::array<std::int32_t, 2> kControlledByDevice{13606, 13607};

const tConnection& connectionOf(const tItemSubject& subject) {
    const auto* const found =
        std::ranges::find(kConnections, nDeviceQueries::getCategory(subject), &tConnection::category);
    if (found == kConnections.end()) throw expkit::UnexpectedException(kNotAnAccessory);
    return *found;
}

}  // namespace

tAccLinkChild::tAccLinkChild(const tItemSubject& subject)
    : subject_(subject), connection_(connectionOf(subject)) {}

void tAccLinkChild::refresh() {
    const tReader reader = openReader(subject_.context.session);
    const tConnection connection = resolveConnection(reader, tNotedStatus(subject_));
    if (!connection.device) return;

    tStatus2 status;
    const std::wstring name = reader.getAttributeString(subject_.object, *connection.device, status);
    const tSSGUID device = nQZKVQ100::nStorageSessionMultiClass::getObjectGUIDFromNameInNamespace(
        reader, nStorageClass::kDevice, name, status);
    if (!noteFailedRead(subject_, status)) device_.set(unlessFailed(status, toItemId(device)));

    if (!connection.position) return;
    status.clear();
    const std::uint32_t position = reader.getAttributeU32(subject_.object, *connection.position, status);
    if (!noteFailedRead(subject_, status))
        position_.set(unlessFailed(status, static_cast<std::int32_t>(position)));
}

void tAccLinkChild::validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                             std::wstring& message) {
    if (const auto trial = write(bag, request, handled)) requireLegalState(*trial, subject_, message);
}

bool tAccLinkChild::apply(const PropertyBagHandle& bag, const TagVector& request, bool& /*applyFlag*/,
                          std::wstring& message) {
    TagSet handled;
    if (auto writer = write(bag, request, handled)) saveWrites(*writer, subject_.context, message);
    return false;  // The storage's own change event reports it.
}

tConnection tAccLinkChild::resolveConnection(const tReader& reader, tStatus2& status) const {
    tConnection connection = connection_;
    if (connection.category == nStorageClass::kMerxChassis) {
        tStatus2 read;
        const auto kind = nDeviceQueries::getStorageAttribute<std::int32_t>(reader, subject_.object,
                                                                            kMerxConnectionKind, read);
        const bool unsaid =
            read.code == nStatus::kAttributeNotSupported || read.code == nStatus::kWrongAttributeType;
        if (read.isFatal() && !unsaid) status = read;
        if (std::ranges::find(kControlledByDevice, kind) == kControlledByDevice.end())
            connection.device.reset();
    }
    return connection;
}

std::optional<tWriter> tAccLinkChild::write(const PropertyBagHandle& bag, const TagVector& request,
                                            TagSet& handled) const {
    if (!connection_.connectable || !touches(request, nTag::kParentName, nTag::kSlot)) return std::nullopt;

    tWriter writer = openWriter(subject_.context.session);
    // A request is not to be passed over because the chassis could not say how it is controlled.
    const tConnection connection =
        checked([&](tStatus2& status) { return resolveConnection(writer, status); });
    if (connection.device && device_.isRequested(request)) {
        device_.collectExportTags(handled);
        const tSSGUID device = fromItemId(device_.readFrom(bag));
        checked([&, attribute = *connection.device](tStatus2& status) {
            writer.setAttributeString(subject_.object, attribute, writer.getName(device, status), status);
        });
    }
    if (connection.position && position_.isRequested(request)) {
        position_.collectExportTags(handled);
        const auto position = static_cast<std::uint32_t>(position_.readFrom(bag));
        checked([&, attribute = *connection.position](tStatus2& status) {
            writer.setAttributeU32(subject_.object, attribute, position, status);
        });
    }
    return writer;
}

}  // namespace nQZMorwen100
