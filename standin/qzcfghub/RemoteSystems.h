// How a test or the rig fills the network: the systems that the framework can reach, and their settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Linkage.h"
#include "standin/qzcfghub/Properties.h"

namespace standin {

/// A bag as a system was handed it, whether it took it or not.
struct HandedBag {
    Properties values;
    std::vector<std::uint32_t> modified;  ///< The tags that the bag marked as modified.
    bool validateOnly = false;
};

/// It is served as one bag for the host and one for each interface. Unless their properties say otherwise,
/// the bags get their kind (0x103A000: 4 or 5) and the resource text "//address/name" (0x1000000). An address
/// that no system lists fails with QVSYS_E_URI_INVALID. A bag that marks its kind, its name (0x101D000) or
/// its resource text as modified is refused with QVSYS_E_VALIDATION_VALUE: those say which item it is, and
/// are not settings. A host name (0x101F000) that is empty or holds a space is refused in the same way.
struct RemoteSystem {
    std::vector<std::wstring> addresses = {};         ///< Those that it answers to, its MAC address included.
    std::vector<std::wstring> refusedAddresses = {};  ///< These fail with QVSYS_E_URI_UNAUTHORIZED.
    bool refusesResourceTexts = false;                ///< Takes a bag back only under a bare address.
    bool refusesBareAddresses = false;        ///< A bag under a bare address fails with QVSYS_E_URI_INVALID.
    Properties host = {};                     ///< No bag when empty.
    std::vector<Properties> interfaces = {};  ///< Told apart by their names (0x101D000).
    std::vector<HandedBag> handed = {};       ///< Every bag that reached it, in order.
};

/// Replaces the whole network; an empty list clears it.
QZCFGHUB_API void setRemoteSystems(std::vector<RemoteSystem> systems);

/// Every system as it is now, with the settings that have been applied to it.
QZCFGHUB_API std::vector<RemoteSystem> remoteSystems();

/// The system that answers to `address` or refuses it, as it is now.
QZCFGHUB_API std::optional<RemoteSystem> remoteSystem(const std::wstring& address);

}  // namespace standin
