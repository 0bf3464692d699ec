// The entry points of the configuration-storage runtime. It is never linked: its users find qvs.dll and
// qvsutils.dll through the registry, load them, and resolve these by name.
#pragma once

#include <windows.h>

#include "Linkage.h"
#include "qvs/IqvsStorage.h"

extern "C" {

QVS_API HRESULT qvsInitialize(ULONG flags);
QVS_API HRESULT qvsFinalize();
QVS_API HRESULT qvsGetConfiguration(void* location, ULONG version, IqvsConfiguration** configuration);
QVS_API HRESULT qvsGetConfigurationEx(void* location, ULONG version, ULONG flags,
                                      IqvsConfiguration** configuration);

// The texts that these yield are freed with qvsFree.
QVSUTILS_API HRESULT qvsU32ToString(ULONG value, wchar_t** text);
QVSUTILS_API HRESULT qvsGuidFromString(const wchar_t* text, GUID* guid);
QVSUTILS_API HRESULT qvsGuidToString(const GUID* guid, wchar_t** text);
QVSUTILS_API void qvsFree(void* block);
}
