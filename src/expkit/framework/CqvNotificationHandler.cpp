#include "expkit/framework/CqvNotificationHandler.h"

#include "expkit/com/HResultException.h"
#include "expkit/framework/Enumeration.h"
#include "expkit/framework/FrameworkCallback.h"

namespace expkit {

HRESULT CqvNotificationHandler::Notify(void* context, ULONG kind, IqvSysEnumStringList* names) noexcept {
    if (!context) return S_FALSE;
    if (!names) return E_POINTER;

    // Narrower than the usual barrier: exhausted memory and a plain HRESULT are E_FAIL here too.
    try {
        static_cast<FrameworkCallback*>(context)->onNotify(kind, readStrings(names));
        return S_OK;
    } catch (const HResultException& exception) {
        return exception.getHResult();
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace expkit
