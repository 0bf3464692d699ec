// The sink that learns of added, removed and changed items.
#pragma once

#include <windows.h>

#include "qzcfghub/IqvSysEnum.h"

struct IqvSysNotificationHandler : IUnknown {
    static constexpr IID kIid{0x3C565452, 0xF242, 0x4F35, {0xA4, 0xAD, 0x22, 0xAC, 0x69, 0xBD, 0x82, 0x1B}};

    /// Called on any thread, one call at a time. `context` is the main interface of the expert that reports,
    /// or what the handler was registered with. `kind` is 1 for added, 2 for removed and 3 for changed.
    virtual HRESULT STDMETHODCALLTYPE Notify(void* context, ULONG kind, IqvSysEnumStringList* names) = 0;
};
