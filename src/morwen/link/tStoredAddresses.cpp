#include "morwen/link/tStoredAddresses.h"

#include <string_view>
#include <utility>

#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/tStatusHolder.h"

namespace nQZMorwen100 {

namespace {

constexpr std::wstring_view kNoMacAddress = L"00:00:00:00:00:00";

}  // namespace

tStoredAddresses tStoredAddresses::read(const tReader& reader, const tItemSubject& device) {
    tStoredAddresses stored;
    stored.macAddress =
        reader.getAttributeString(device.object, nStorageAttribute::kMacAddress, tNotedStatus(device));
    if (stored.macAddress == kNoMacAddress) stored.macAddress.clear();

    for (const tAttributeID attribute :
         {nStorageAttribute::kPrimaryAddress, nStorageAttribute::kSecondaryAddress}) {
        tStatus2 status;
        std::wstring address = reader.getAttributeString(device.object, attribute, status);
        noteFailedRead(device, status);
        if (status.isNotFatal()) stored.addresses.push_back(std::move(address));
    }
    return stored;
}

}  // namespace nQZMorwen100
