// The content of a property bag as plain values.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "qzzelku/Types.h"

namespace standin {

/// The alternatives are in the order of qvSysPropertyType.
using PropertyValue =
    std::variant<bool, std::int32_t, std::uint32_t, double, GUID, std::wstring, tSSTimeAbsolute>;

using Properties = std::map<std::uint32_t, PropertyValue>;

}  // namespace standin
