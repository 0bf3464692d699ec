// Where the storage says that a network device is.
#pragma once

#include <string>
#include <vector>

#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

struct tStoredAddresses {
    /// Leaves out what cannot be read, and notes a failure in the device's subject.
    static tStoredAddresses read(const tReader& reader, const tItemSubject& device);

    std::wstring macAddress;  ///< Empty when the storage knows none.
    std::vector<std::wstring> addresses;
};

}  // namespace nQZMorwen100
