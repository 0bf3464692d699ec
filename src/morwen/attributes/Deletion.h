// Deleting a storage object. Nothing is saved unless every step succeeded.
#pragma once

#include <cstdint>
#include <source_location>

#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

enum class tDeleteMode : std::int32_t {
    kCheckOnly = -1,  ///< Says what the deletion would break, and deletes nothing.
    kRefuseDependents = 0,
    kDeleteDependents = 1,
    kIgnoreDependents = 2,
};

/// Throws InvalidModeException for any other number.
tDeleteMode toDeleteMode(std::int32_t mode, RaiseSite site = std::source_location::current());

/// Deals with the objects that depend on a device as the mode says, and takes it off its trigger-bus cable.
void detachDevice(tWriter& writer, const tSSGUID& device, tDeleteMode mode, tStatus2& status);

/// Deletes the object, and saves unless the mode only checks. Throws ItemPresentNoDeleteException when the
/// storage refuses because the hardware is there.
void finishDeletion(tWriter& writer, const tSSGUID& object, tDeleteMode mode, tStatus2& status,
                    RaiseSite site = std::source_location::current());

}  // namespace nQZMorwen100
