// How the settings of a network device map between its own system's items and the properties of our item.
#pragma once

#include <cstdint>

#include "morwen/driver/ListEntries.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

/// Reads one interface from the bag that the device's system serves for it.
tNetworkInterfaceRecord fromRemoteBag(const PropertyBagHandle& remote);

namespace nDeviceQueries {

/// Whether a change of this tag, whatever its index, is passed on to the device.
bool isSettableNetworkTag(std::uint32_t tag) noexcept;

/// Copies those of the requested values that belong to a remote item into its bag. An interface is matched by
/// its name, and receives nothing when `bag` lists none of that name.
void copyNetworkProperties(const PropertyBagHandle& bag, const TagVector& request, PropertyBagHandle& remote);

}  // namespace nDeviceQueries

}  // namespace nQZMorwen100
