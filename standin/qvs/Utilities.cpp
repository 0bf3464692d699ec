// qvsutils.dll: the storage runtime's text conversions.
#include <algorithm>
#include <string>

#include "qvs/Runtime.h"
#include "standin/com/EntryPoint.h"
#include "standin/com/GuidText.h"

namespace {

HRESULT handOut(const std::wstring& text, wchar_t** copy) {
    if (!copy) return E_POINTER;
    *copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*copy) return E_OUTOFMEMORY;
    std::copy_n(text.c_str(), text.size() + 1, *copy);
    return S_OK;
}

}  // namespace

using standin::com::entryPoint;

HRESULT qvsU32ToString(ULONG value, wchar_t** text) {
    return entryPoint("qvsU32ToString", [&] { return handOut(std::to_wstring(value), text); });
}

HRESULT qvsGuidToString(const GUID* guid, wchar_t** text) {
    return entryPoint("qvsGuidToString",
                      [&] { return guid ? handOut(standin::com::toText(*guid), text) : E_POINTER; });
}

HRESULT qvsGuidFromString(const wchar_t* text, GUID* guid) {
    return entryPoint("qvsGuidFromString", [&] {
        if (!text || !guid) return E_POINTER;
        const auto parsed = standin::com::parseGuid(text);
        if (!parsed) return E_INVALIDARG;
        *guid = *parsed;
        return S_OK;
    });
}

void qvsFree(void* block) {
    standin::noteCall("qvsFree");
    CoTaskMemFree(block);
}
