// What a new item is known by from the moment its object is stored, before the item itself can be read.
#pragma once

#include <string>

#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

/// All null after a validation, which stores nothing.
struct tNewItem {
    tSSGUID object;  ///< Its GUID in the storage, which names the item.
    std::wstring name;
    tSSGUID productClass;
};

}  // namespace nQZMorwen100
