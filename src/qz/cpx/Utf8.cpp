#include "qz/cpx/Utf8.h"

#include <algorithm>
#include <array>

#include "qz/cpx/Exception.h"

namespace qz::cpx {
namespace {

struct Sequence {
    std::array<char, 3> bytes;
    std::size_t length;
};

Sequence encode(wchar_t character) noexcept {
    const unsigned unit = static_cast<char16_t>(character);
    const auto lead = [unit](unsigned mark, int shift) { return static_cast<char>(mark | unit >> shift); };
    const auto trail = [unit](int shift) { return static_cast<char>(0x80 | (unit >> shift & 0x3F)); };

    if (unit < 0x80) return {{lead(0, 0)}, 1};
    if (unit < 0x800) return {{lead(0xC0, 6), trail(0)}, 2};
    return {{lead(0xE0, 12), trail(6), trail(0)}, 3};
}

}  // namespace

std::size_t utf8Length(std::wstring_view text) noexcept {
    std::size_t length = 0;
    for (const wchar_t character : text) length += encode(character).length;
    return length;
}

char* WideToUtf8(const wchar_t* begin, const wchar_t* end, char* destination, char* destinationEnd) {
    if (!destination || destinationEnd < destination) throw exception::InvalidArgument();

    for (const wchar_t character : std::wstring_view(begin, end)) {
        const auto [bytes, length] = encode(character);
        const auto room = static_cast<std::size_t>(destinationEnd - destination);
        if (length > room) throw exception::BufferOverflow();
        destination = std::copy_n(bytes.begin(), length, destination);
    }
    return destination;
}

std::string wideToUtf8String(std::wstring_view text) {
    std::string utf8(utf8Length(text), '\0');
    WideToUtf8(text.data(), text.data() + text.size(), utf8.data(), utf8.data() + utf8.size());
    return utf8;
}

void wideToUtf8String(const wchar_t* text, std::size_t length, std::string& utf8) {
    utf8 = wideToUtf8String({text, length});
}

}  // namespace qz::cpx
