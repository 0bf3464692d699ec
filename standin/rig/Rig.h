// Fills the stand-ins from a rig (target `quentarig`; docs/rigs.md has the format). There is one rig at a
// time, and until it is loaded the storage is unavailable. Every control may be called from any thread that
// holds no reader or writer, is exempt from injected faults, and throws std::runtime_error for a mistake.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "standin/rig/Changes.h"
#include "standin/rig/Inspection.h"
#include "standin/rig/Outcome.h"

/// 0 on success. Otherwise one line on standard error names the file and the field, and nothing has changed.
extern "C" QUENTARIG_API int quentaRigLoad(const char* path);

namespace standin::rig {

QUENTARIG_API Outcome<> tryLoadFile(std::string_view path, std::string_view patch) noexcept;
QUENTARIG_API Outcome<> tryLoadText(std::string_view json) noexcept;

/// Where rigs/lab.json was when the library was built.
QUENTARIG_API const char* labPath() noexcept;

// Each of these replaces the rig and clears the journal. `patch` is a JSON merge patch over the file.
inline void loadFile(std::string_view path, std::string_view patch = {}) {
    tryLoadFile(path, patch).orThrow();
}
inline void loadLab(std::string_view patch = {}) {
    loadFile(labPath(), patch);
}
inline void loadText(std::string_view json) {
    tryLoadText(json).orThrow();
}

QUENTARIG_API Outcome<> tryRefuseSubscription(std::string_view storageClass,
                                              std::optional<std::uint32_t> milliseconds) noexcept;

/// From now on the storage refuses to subscribe an observer to the type that covers this class of hardware
/// (a "class" of the rig file), for so many milliseconds of GetTickCount64, or for good. It refuses one type
/// at a time, and loading a rig ends the refusal, unless the rig has one of its own.
inline void refuseSubscription(std::string_view storageClass,
                               std::optional<std::uint32_t> milliseconds = {}) {
    tryRefuseSubscription(storageClass, milliseconds).orThrow();
}

/// Empties the stand-ins and makes the storage unavailable again.
QUENTARIG_API void unload() noexcept;

/// Unloads whatever rig is loaded when it ends. Declare it before whatever uses the rig.
class Scope {
public:
    Scope() = default;
    ~Scope() { unload(); }

    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace standin::rig
