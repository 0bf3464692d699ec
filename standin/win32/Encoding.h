// The text conversions behind the Win32 layer.
#pragma once

#include <string>
#include <string_view>

namespace standin::win32 {

std::wstring fromAnsi(std::string_view text);
std::string toAnsi(std::wstring_view text);
std::string toUtf8(std::wstring_view text);

}  // namespace standin::win32
