// The entry point on Windows. The C run time calls it after the static initialisers, and runs the static
// destructors after its last call.
#include <windows.h>

#include "package/Package.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    static constinit nQZMorwen100::Package package(nQZMorwen100::ssMain);
    return package.onLoaderEvent(module, reason) ? TRUE : FALSE;
}
