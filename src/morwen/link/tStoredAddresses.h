// Where the storage says that a network device is.
#pragma once

#include <string>
#include <vector>

#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

struct tStoredAddresses {
    /// Reads again what the device's item shows, `shown`. What the storage has nothing of is left out; a read
    /// that fails is noted in the device's subject, and what it would have read stays as shown.
    static tStoredAddresses read(const tReader& reader, const tItemSubject& device, tStoredAddresses shown);

    std::wstring macAddress;  ///< Empty when the storage knows none.
    std::vector<std::wstring> addresses;
};

}  // namespace nQZMorwen100
