#include "morwen/link/YarvoCable.h"

#include <algorithm>
#include <vector>

#include "expkit/com/HResultException.h"
#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/StorageClasses.h"
#include "morwen/driver/StorageWrites.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

namespace nCables = nQZKVQ100::nStorageSessionYARVOCable;

namespace {

constexpr RaiseSite kNullCable{"tPCIPXILinkChild", 121};

bool isUnused(const tReader& reader, const tSSGUID& cable, tStatus2& status) {
    return reader.getAttributeStringVtr(cable, nStorageAttribute::kCableDevices, status).empty();
}

}  // namespace

std::wstring getConnectedYARVOCable(const tReader& reader, const tSSGUID& board, tStatus2& status) {
    std::vector<tSSGUID> cables;
    reader.appendObjectsForStorageClass(nStorageClass::kYarvoCable, cables, status);
    const auto cable = std::ranges::find_if(cables, [&](const tSSGUID& each) {
        return nCables::isConnectedToYARVOCable(reader, each, board, status);
    });
    return cable == cables.end() || *cable == kNullGuid ? std::wstring() : toItemId(*cable);
}

void disconnectFromYARVOCable(tWriter& writer, const tSSGUID& board, const tSSGUID& cable, tStatus2& status) {
    if (cable == kNullGuid) return;
    nCables::disconnectFromYARVOCable(writer, cable, board, status);
    if (isUnused(writer, cable, status)) writer.deleteObject(cable, kWithChildren, status);
}

void connectToYARVOCable(tWriter& writer, const tSSGUID& board, bool boardIsSimulated, const tSSGUID& cable,
                         tStatus2& status) {
    if (cable == kNullGuid) throw expkit::ValidationValueException(kNullCable);
    if (writer.isSimulated(cable, status) != boardIsSimulated && isUnused(writer, cable, status)) {
        writer.setSimulation(cable, boardIsSimulated, status);
    }
    nCables::connectToYARVOCable(writer, cable, board, status);
}

}  // namespace nQZMorwen100
