// Reads the framework's enumerators to their end, which is the first answer other than S_OK. A null
// enumerator is an empty list.
#pragma once

#include <string>
#include <vector>

#include "expkit/com/ComPtr.h"
#include "qzcfghub/IqvSysEnum.h"

namespace expkit {

std::vector<std::wstring> readStrings(IqvSysEnumStringList* enumerator);
std::vector<ComPtr<IUnknown>> readObjects(IqvSysEnumObject* enumerator);

}  // namespace expkit
