// Looks at the rig, and at what has been done to it, without going through the module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qzzelku/Types.h"
#include "standin/qzqtafu/Usage.h"
#include "standin/rig/Outcome.h"

namespace standin::rig {

struct Identity {
    std::string name;
    tSSGUID guid;
    std::wstring id;  ///< The GUID as text, which is the item's identifier.
};

QUENTARIG_API Outcome<Identity> tryFindObject(std::string_view name) noexcept;
QUENTARIG_API Outcome<Identity> tryFindProduct(std::string_view name) noexcept;
QUENTARIG_API Outcome<std::vector<Identity>> tryListServedObjects() noexcept;
QUENTARIG_API Outcome<std::string> tryInspect(std::string_view name, std::string_view pointer) noexcept;
QUENTARIG_API Outcome<std::string> trySnapshot() noexcept;

inline bool contains(std::string_view name) {
    return tryFindObject(name).problem.empty();
}
inline std::wstring idOf(std::string_view name) {
    return tryFindObject(name).orThrow().id;
}
inline tSSGUID guidOf(std::string_view name) {
    return tryFindObject(name).orThrow().guid;
}
inline tSSGUID classOf(std::string_view product) {
    return tryFindProduct(product).orThrow().guid;
}

/// The objects that ought to be items, in the order of their identifiers.
inline std::vector<Identity> servedObjects() {
    return tryListServedObjects().orThrow();
}

/// One field of an object as compact JSON, "null" if it has none: `inspect("Dev1", "/device/leds/0/state")`.
inline std::string inspect(std::string_view name, std::string_view pointer = {}) {
    return tryInspect(name, pointer).orThrow();
}

/// Every object with its device, as JSON with one field to a line. Equal states give equal texts.
inline std::string snapshot() {
    return trySnapshot().orThrow();
}

/// The writes that have reached a device since the last call, in order, such as
/// "Dev1 setAttribute ai0 12653=0". docs/rigs.md lists the forms.
QUENTARIG_API std::vector<std::string> takeJournal() noexcept;

/// Equal to `Usage{}` when the driver's users have given everything back.
QUENTARIG_API Usage usage() noexcept;

}  // namespace standin::rig
