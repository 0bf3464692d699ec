// Makes HKEY_LOCAL_MACHINE an empty key that no other process sees.
#pragma once

namespace standin {

/// Throws std::runtime_error where that cannot be done without writing to a real registry.
void openPrivateRegistry();

/// Discards all that was written.
void closePrivateRegistry() noexcept;

}  // namespace standin
