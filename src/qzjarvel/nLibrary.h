// The file names of the driver's libraries.
#pragma once

#include <string>

#include "qztrqu/tStatus2.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nLibrary {

/// Replaces `name` by `baseName` with the suffix that the driver's libraries carry. They may be one string.
void makeLibraryName(const std::string& baseName, std::string& name, nQZTRQ100::tStatus2& status);

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nLibrary
