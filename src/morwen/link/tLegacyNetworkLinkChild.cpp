#include "morwen/link/tLegacyNetworkLinkChild.h"

#include <utility>

#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/tStatusHolder.h"
#include "morwen/link/tStoredAddresses.h"

namespace nQZMorwen100 {

void tLegacyNetworkLinkChild::refresh() {
    const tReader reader = openReader(subject_.context.session);
    setReadAgain(subject_, hostName_, [&](tStatus2& status) {
        return reader.getAttributeString(subject_.object, nStorageAttribute::kHostName, status);
    });
    tStoredAddresses stored =
        tStoredAddresses::read(reader, subject_, {macAddress_.value(), addresses_.value()});
    macAddress_.set(std::move(stored.macAddress));
    addresses_.set(std::move(stored.addresses));
}

}  // namespace nQZMorwen100
