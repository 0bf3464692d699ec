#include "morwen/link/tStoredAddresses.h"

#include <string_view>
#include <utility>

#include "morwen/driver/StorageAttributes.h"
#include "morwen/driver/tStatusHolder.h"

namespace nQZMorwen100 {

namespace {

constexpr std::wstring_view kNoMacAddress = L"00:00:00:00:00:00";

}  // namespace

tStoredAddresses tStoredAddresses::read(const tReader& reader, const tSSGUID& device) {
    tStoredAddresses stored;
    stored.macAddress = reader.getAttributeString(device, nStorageAttribute::kMacAddress, tIgnoredStatus());
    if (stored.macAddress == kNoMacAddress) stored.macAddress.clear();

    for (const tAttributeID attribute :
         {nStorageAttribute::kPrimaryAddress, nStorageAttribute::kSecondaryAddress}) {
        auto address =
            attempt([&](tStatus2& status) { return reader.getAttributeString(device, attribute, status); });
        if (address) stored.addresses.push_back(std::move(*address));
    }
    return stored;
}

}  // namespace nQZMorwen100
