// Which product a request for a new item means.
#pragma once

#include <string>
#include <vector>

#include "morwen/item/tCreation.h"

namespace nQZMorwen100::nDeviceQueries {

/// The classes that fit the request's class identifier, else its product number, else its product type;
/// never none. A request that names no known product is an invalid value for a validation, and not
/// implemented for a creation.
std::vector<tSSGUID> getClassIDsForNewItem(const tNewItemRequest& request);

/// Tries the type as it stands, then without the maker's prefix. Empty when neither is known.
std::vector<tSSGUID> getClassIDsFromProductType(const std::wstring& productType);

}  // namespace nQZMorwen100::nDeviceQueries
