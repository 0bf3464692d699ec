// Text for a terminal, which takes UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "standin/qzcfghub/Properties.h"

namespace host {

std::string narrow(std::wstring_view text);
std::wstring widen(std::string_view text);

/// Strings are quoted, and times are in UTC.
std::string describe(const standin::PropertyValue& value);

}  // namespace host
