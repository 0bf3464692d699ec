// Renaming a storage object. Every refusal is thrown, and the caller decides whether to save.
#pragma once

#include <cstdint>
#include <string>

#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

namespace nRenameFlag {

/// An object that holds the name gives it up, and gets a free one.
inline constexpr std::uint32_t kTakeOver = 1;

/// Either of these bits allows the renaming of an object that others depend on; both together make the
/// dependents follow.
inline constexpr std::uint32_t kDependents = 2 | 4;

}  // namespace nRenameFlag

/// Answers the object that had to give the name up, or the null GUID.
tSSGUID renameObject(tWriter& writer, const tSSGUID& object, const std::wstring& name,
                     std::uint32_t flags = 0);

}  // namespace nQZMorwen100
