/*
 * Converts between a GUID and its text in braces. Everything rests on one template, `kForm`, and
 * one table, `kPositions`, which `format` uses to write digits and `parse` to read them. The
 * public functions wrap these two and differ in how they report a malformed text: by an exception,
 * a return code or a GUID of zeros.
 */
#include "qz/cpx/Guid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "qz/cpx/Exception.h"

namespace qz::cpx {
namespace {

// A zero marks the place of a digit. Any other character must appear in the text exactly as it
// does here.
constexpr std::wstring_view kForm = L"{00000000-0000-0000-0000-000000000000}";
// Output is in capitals, while input may use either case.
constexpr std::wstring_view kDigits = L"0123456789ABCDEF";

using Bytes = std::array<std::uint8_t, sizeof(GUID)>;
using Text = std::array<wchar_t, kForm.size()>;

/// Where the two digits of each byte stand in the text. The first three fields are little-endian numbers.
constexpr Bytes kPositions{7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};
// Byte 0 is therefore the lowest of the first field, and its digits come last in that group, at 7
// and 8.
static_assert(std::endian::native == std::endian::little);

// The result has no terminating null, so callers must pass its length along.
Text format(const GUID& guid) noexcept {
    Text text{};
    std::ranges::copy(kForm, text.begin());

    const auto bytes = std::bit_cast<Bytes>(guid);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The byte 0x3F gives `3` here and `F` in the next place.
        text[kPositions[i]] = kDigits[bytes[i] / 16U];
        text[kPositions[i] + 1U] = kDigits[bytes[i] % 16U];
    }
    return text;
}

/// npos for a character that is no hexadecimal digit.
std::size_t digitValue(wchar_t character) noexcept {
    const bool isLower = character >= L'a' && character <= L'f';
    return kDigits.find(isLower ? static_cast<wchar_t>(character - L'a' + L'A') : character);
}

bool fitsForm(wchar_t character, wchar_t expected) noexcept {
    return expected == L'0' ? digitValue(character) != std::wstring_view::npos : character == expected;
}

std::optional<GUID> parse(std::wstring_view text) noexcept {
    // Texts of another length fail here as well. After this line each position below exists and
    // holds a digit, so `digitValue` cannot return npos there.
    if (!std::ranges::equal(text, kForm, fitsForm)) return std::nullopt;

    Bytes bytes{};
    std::ranges::transform(kPositions, bytes.begin(), [text](std::size_t position) {
        return static_cast<std::uint8_t>(digitValue(text[position]) * 16 + digitValue(text[position + 1]));
    });
    return std::bit_cast<GUID>(bytes);
}

}  // namespace

void Guid::toString(const GUID& guid, StringBase& text) {
    text.assign(format(guid).data(), kForm.size());
}

GUID Guid::fromString(std::wstring_view text) {
    const std::optional<GUID> guid = parse(text);
    if (!guid) throw exception::BadGuidString();
    return *guid;
}

GUID Guid::fromString(const StringBase& text) {
    return fromString(text.view());
}

int Guid::fromWideText(const wchar_t* text, GUID& guid) noexcept {
    const std::optional<GUID> parsed = parse(text ? text : L"");
    // The caller's GUID is overwritten on failure too.
    guid = parsed.value_or(GUID{});
    return parsed ? 0 : 1;
}

std::wstring guidToWString(const GUID& guid) {
    return {format(guid).data(), kForm.size()};
}

GUID wstringToGuid(std::wstring_view text) noexcept {
    // A malformed text and the text of the zero GUID give the same result. A caller that must tell
    // them apart needs `Guid::fromString`.
    return parse(text).value_or(GUID{});
}

}  // namespace qz::cpx
