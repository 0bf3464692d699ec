#include "expkit/framework/Enumeration.h"

#include <utility>

#include "expkit/com/BStr.h"

namespace expkit {

std::vector<std::wstring> readStrings(IqvSysEnumStringList* enumerator) {
    std::vector<std::wstring> strings;
    for (CqzBStr text; enumerator && enumerator->Next(1, text.out(), nullptr) == S_OK;) {
        strings.push_back(toWString(text));
    }
    return strings;
}

std::vector<ComPtr<IUnknown>> readObjects(IqvSysEnumObject* enumerator) {
    std::vector<ComPtr<IUnknown>> objects;
    for (ComPtr<IUnknown> object; enumerator && enumerator->Next(1, object.out(), nullptr) == S_OK;) {
        objects.push_back(std::exchange(object, {}));
    }
    return objects;
}

}  // namespace expkit
