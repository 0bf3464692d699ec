#include "expkit/framework/Enumeration.h"

#include <utility>

#include "expkit/com/BStr.h"
#include "expkit/com/HResultException.h"

namespace expkit {
namespace {

/// Answers false at the end of the list.
template <class Enumerator>
bool fetchNext(Enumerator* enumerator, typename Enumerator::Element* element) {
    const HRESULT result = enumerator ? enumerator->Next(1, element, nullptr) : S_FALSE;
    throwIfFailed(result);
    return result == S_OK;
}

}  // namespace

std::vector<std::wstring> readStrings(IqvSysEnumStringList* enumerator) {
    std::vector<std::wstring> strings;
    for (CqzBStr text; fetchNext(enumerator, text.out());) {
        strings.push_back(toWString(text));
    }
    return strings;
}

std::vector<ComPtr<IUnknown>> readObjects(IqvSysEnumObject* enumerator) {
    std::vector<ComPtr<IUnknown>> objects;
    for (ComPtr<IUnknown> object; fetchNext(enumerator, object.out());) {
        objects.push_back(std::exchange(object, {}));
    }
    return objects;
}

}  // namespace expkit
