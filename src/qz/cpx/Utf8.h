// Wide text to UTF-8, whatever the locale. Each UTF-16 code unit is encoded on its own: surrogates are not
// paired, and take three bytes each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz::cpx {

/// The number of bytes that the conversion produces, with no terminator.
std::size_t utf8Length(std::wstring_view text) noexcept;

/// Writes no terminator, and returns the end of what it wrote. Throws InvalidArgument for a null or reversed
/// destination, and BufferOverflow at the first code unit that does not fit.
char* WideToUtf8(const wchar_t* begin, const wchar_t* end, char* destination, char* destinationEnd);

std::string wideToUtf8String(std::wstring_view text);
void wideToUtf8String(const wchar_t* text, std::size_t length, std::string& utf8);

}  // namespace qz::cpx
