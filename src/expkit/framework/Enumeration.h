// Reads the framework's enumerators to their end. A null enumerator is an empty list. One that fails throws
// HResultException, so that a part of a list is never taken for the whole.
#pragma once

#include <string>
#include <vector>

#include "expkit/com/ComPtr.h"
#include "qzcfghub/IqvSysEnum.h"

namespace expkit {

std::vector<std::wstring> readStrings(IqvSysEnumStringList* enumerator);
std::vector<ComPtr<IUnknown>> readObjects(IqvSysEnumObject* enumerator);

}  // namespace expkit
