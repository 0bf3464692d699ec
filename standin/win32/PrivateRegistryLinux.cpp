#include <windows.h>

#include "standin/win32/PrivateRegistry.h"

namespace standin {

/// Our own layer's registry is private already.
void openPrivateRegistry() {}

void closePrivateRegistry() noexcept {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE");
}

}  // namespace standin
