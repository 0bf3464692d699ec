#include "morwen/link/tStoredAddresses.h"

#include <string_view>
#include <utility>

#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/tStatusHolder.h"

namespace nQZMorwen100 {

namespace {

constexpr std::wstring_view kNoMacAddress = L"00:00:00:00:00:00";

}  // namespace

tStoredAddresses tStoredAddresses::read(const tReader& reader, const tItemSubject& device,
                                        tStoredAddresses shown) {
    tStoredAddresses stored = std::move(shown);
    tStatus2 macRead;
    std::wstring macAddress =
        reader.getAttributeString(device.object, nStorageAttribute::kMacAddress, macRead);
    if (!noteFailedRead(device, macRead)) {
        if (macAddress == kNoMacAddress) macAddress.clear();
        stored.macAddress = std::move(macAddress);
    }

    std::vector<std::wstring> addresses;
    for (const tAttributeID attribute :
         {nStorageAttribute::kPrimaryAddress, nStorageAttribute::kSecondaryAddress}) {
        tStatus2 status;
        std::wstring address = reader.getAttributeString(device.object, attribute, status);
        // Which of the shown addresses this one was is not known, so they all stay.
        if (noteFailedRead(device, status)) return stored;
        if (status.isNotFatal()) addresses.push_back(std::move(address));
    }
    stored.addresses = std::move(addresses);
    return stored;
}

}  // namespace nQZMorwen100
