#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "standin/win32/Encoding.h"
#include "standin/win32/LastError.h"

namespace standin::win32 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;

/// Code page 1252 differs from Unicode only in the 32 bytes from here.
constexpr unsigned char kFirstSpecial = 0x80;
constexpr std::array<wchar_t, 32> kSpecials{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// The well-formed UTF-8 sequences beyond ASCII: a lead byte, the range of the second, and the length.
struct Sequence {
    unsigned char firstLead, lastLead, lowestSecond, highestSecond;
    std::size_t length;
};

constexpr std::array<Sequence, 8> kSequences{{
    {0xC2, 0xDF, 0x80, 0xBF, 2},
    {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3},
    {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4},
    {0xF4, 0xF4, 0x80, 0x8F, 4},
}};

bool isAmong(char32_t unit, char32_t surrogates) {
    return (unit & ~char32_t{0x3FF}) == surrogates;
}

wchar_t ansiToWide(char character) {
    const auto byte = static_cast<unsigned char>(character);
    const std::size_t special = std::size_t{byte} - kFirstSpecial;
    return special < kSpecials.size() ? kSpecials[special] : wchar_t{byte};
}

std::optional<char> wideToAnsi(wchar_t unit) {
    if (ansiToWide(static_cast<char>(unit)) == unit) return static_cast<char>(unit);
    const auto* special = std::ranges::find(kSpecials, unit);
    if (special == kSpecials.end()) return std::nullopt;
    return static_cast<char>(kFirstSpecial + (special - kSpecials.begin()));
}

/// Takes one character off the text, or as much of a malformed one as was sound.
std::optional<char32_t> takeUtf8(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    const auto* sequence = std::ranges::find_if(
        kSequences, [&](const Sequence& each) { return lead >= each.firstLead && lead <= each.lastLead; });
    if (sequence == kSequences.end()) return std::nullopt;

    char32_t point = lead & (0x7FU >> sequence->length);
    for (std::size_t index = 1; index < sequence->length; ++index) {
        const auto byte = static_cast<unsigned char>(text.empty() ? '\0' : text.front());
        const bool fits = index == 1 ? byte >= sequence->lowestSecond && byte <= sequence->highestSecond
                                     : (byte & 0xC0) == 0x80;
        if (!fits) return std::nullopt;
        point = point << 6 | (byte & 0x3FU);
        text.remove_prefix(1);
    }
    return point;
}

char32_t takeUtf16(std::wstring_view& text) {
    const char32_t unit = static_cast<char16_t>(text.front());
    text.remove_prefix(1);
    const char32_t next = text.empty() ? 0 : static_cast<char16_t>(text.front());
    if (isAmong(unit, kHighSurrogates) && isAmong(next, kLowSurrogates)) {
        text.remove_prefix(1);
        return kFirstSupplementary + ((unit - kHighSurrogates) << 10) + (next - kLowSurrogates);
    }
    return isAmong(unit, kHighSurrogates) || isAmong(unit, kLowSurrogates) ? kReplacement : unit;
}

std::wstring fromUtf8(std::string_view text) {
    std::wstring wide;
    while (!text.empty()) {
        const char32_t point = takeUtf8(text).value_or(kReplacement);
        if (point < kFirstSupplementary) {
            wide += static_cast<wchar_t>(point);
        } else {
            wide += static_cast<wchar_t>(kHighSurrogates + ((point - kFirstSupplementary) >> 10));
            wide += static_cast<wchar_t>(kLowSurrogates + (point & 0x3FF));
        }
    }
    return wide;
}

/// A negative length means up to and including the terminator.
template <class Char>
std::basic_string_view<Char> source(const Char* text, int length) {
    return {text, length < 0 ? std::char_traits<Char>::length(text) + 1 : static_cast<std::size_t>(length)};
}

/// A capacity of 0 asks for the length alone.
template <class Char>
int deliver(const std::basic_string<Char>& result, Char* out, int capacity) {
    const auto length = static_cast<int>(result.size());
    if (capacity == 0) return length;
    std::copy_n(result.begin(), std::min(length, capacity), out);
    return length <= capacity ? length : fail<int>(ERROR_INSUFFICIENT_BUFFER);
}

LONG refusal(std::string_view call, UINT codePage, const void* text, int length, const void* out,
             int capacity) {
    const bool sound = text && length != 0 && capacity >= 0 && (out || capacity == 0);
    const bool served = codePage == CP_ACP || codePage == CP_UTF8;
    return sound && served ? injectedError(call) : ERROR_INVALID_PARAMETER;
}

}  // namespace

std::wstring fromAnsi(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    std::ranges::transform(text, wide.begin(), ansiToWide);
    return wide;
}

std::string toAnsi(std::wstring_view text) {
    std::string narrow(text.size(), '\0');
    std::ranges::transform(text, narrow.begin(), [](wchar_t unit) { return wideToAnsi(unit).value_or('?'); });
    return narrow;
}

std::string toUtf8(std::wstring_view text) {
    constexpr std::array<char32_t, 4> kLeadMarks{0x00, 0xC0, 0xE0, 0xF0};
    std::string narrow;
    while (!text.empty()) {
        const char32_t point = takeUtf16(text);
        std::size_t trailing = point < 0x80 ? 0 : point < 0x800 ? 1 : point < kFirstSupplementary ? 2 : 3;
        narrow += static_cast<char>(kLeadMarks[trailing] | point >> (6 * trailing));
        while (trailing-- > 0) narrow += static_cast<char>(0x80 | (point >> (6 * trailing) & 0x3F));
    }
    return narrow;
}

}  // namespace standin::win32

using namespace standin::win32;

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR out, int capacity) {
    if (const LONG error = refusal(__func__, codePage, text, length, out, capacity)) return fail<int>(error);
    return deliver((codePage == CP_ACP ? fromAnsi : fromUtf8)(source(text, length)), out, capacity);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, LPSTR out, int capacity,
                        LPCSTR defaultCharacter, BOOL* usedDefault) {
    if (const LONG error = refusal(__func__, codePage, text, length, out, capacity)) return fail<int>(error);
    if (defaultCharacter || usedDefault) return fail<int>(ERROR_INVALID_PARAMETER);
    return deliver((codePage == CP_ACP ? toAnsi : toUtf8)(source(text, length)), out, capacity);
}
