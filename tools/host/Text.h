// Text for a terminal, which takes UTF-8.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "standin/qzcfghub/Properties.h"

namespace host {

std::string narrow(std::wstring_view text);
std::wstring widen(std::string_view text);

/// Strings are quoted, and times are in UTC.
std::string describe(const standin::PropertyValue& value);

using Row = std::vector<std::wstring>;

/// Lines the cells up in columns.
void printTable(const std::vector<Row>& rows, std::ostream& out);

}  // namespace host
