// The sink that a framework handle registers. It keeps no state: the context of each notification is the
// FrameworkCallback to pass it on to.
#pragma once

#include <windows.h>

#include "expkit/com/CQZComObject.h"
#include "qzcfghub/IqvSysNotificationHandler.h"

namespace expkit {

class CqvNotificationHandler : public IqvSysNotificationHandler, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IqvSysNotificationHandler>;

    HRESULT STDMETHODCALLTYPE Notify(void* context, ULONG kind,
                                     IqvSysEnumStringList* names) noexcept override;
};

}  // namespace expkit
