// Where the configuration-storage runtime is installed, as the registry records it.
#pragma once

#include <string>

namespace nQZMorwen100 {

/// The runtime's directory, with its closing separator; empty when none is registered.
std::wstring readStorageRegistry();

}  // namespace nQZMorwen100
