#include <charconv>
#include <cmath>

#include "qzerr/Json.h"
#include "qzerr/JsonScanner.h"

namespace qzerr {
namespace {

using Kind = JsonValue::Kind;

constexpr std::string_view kCodeUnitEscape = "\\u";
constexpr std::uint32_t kFirstHighSurrogate = 0xD800;
constexpr std::uint32_t kFirstLowSurrogate = 0xDC00;
constexpr std::uint32_t kLastSurrogate = 0xDFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;

constexpr bool isSurrogate(std::uint32_t value) noexcept {
    return value >= kFirstHighSurrogate && value <= kLastSurrogate;
}

constexpr bool isLowSurrogate(std::uint32_t value) noexcept {
    return value >= kFirstLowSurrogate && value <= kLastSurrogate;
}

/// `raw` starts with a backslash-u escape that the scanner has accepted.
std::uint32_t takeCodeUnit(std::string_view& raw) noexcept {
    const char* digits = raw.data() + kCodeUnitEscape.size();
    std::uint32_t unit = 0;
    std::from_chars(digits, digits + kCodeUnitDigits, unit, 16);
    raw.remove_prefix(kCodeUnitEscape.size() + kCodeUnitDigits);
    return unit;
}

/// 0 for a sequence that is refused, as NUL itself is. A surrogate stands for nothing unless a high one is
/// followed by a low one.
std::uint32_t takeCodePoint(std::string_view& raw) noexcept {
    const std::uint32_t first = takeCodeUnit(raw);
    if (!isSurrogate(first)) return first;
    if (isLowSurrogate(first) || !raw.starts_with(kCodeUnitEscape)) return 0;
    const std::uint32_t second = takeCodeUnit(raw);
    if (!isLowSurrogate(second)) return 0;
    return ((first - kFirstHighSurrogate) << 10) + (second - kFirstLowSurrogate) + kFirstSupplementary;
}

template <typename Sink>
void encodeUtf8(std::uint32_t codePoint, Sink& put) noexcept {
    constexpr std::uint32_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    int trailing = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= kFirstSupplementary);
    put(static_cast<char>(kLeadMarks[trailing] | (codePoint >> (6 * trailing))));
    while (trailing-- > 0) put(static_cast<char>(0x80 | ((codePoint >> (6 * trailing)) & 0x3F)));
}

/// Hands `put` the bytes that a scanned string stands for; they are never more than its raw ones.
template <typename Sink>
bool decode(std::string_view raw, Sink put) noexcept {
    while (!raw.empty()) {
        if (raw.starts_with(kCodeUnitEscape)) {
            const std::uint32_t codePoint = takeCodePoint(raw);
            if (codePoint == 0) return false;
            encodeUtf8(codePoint, put);
        } else if (raw.front() == '\\') {
            put(kEscapedCharacters[kEscapeLetters.find(raw[1])]);
            raw.remove_prefix(2);
        } else {
            put(raw.front());
            raw.remove_prefix(1);
        }
    }
    return true;
}

bool decodesTo(std::string_view raw, std::string_view wanted) noexcept {
    std::size_t length = 0;
    bool same = true;
    const bool decoded = decode(raw, [&](char byte) {
        same = same && length < wanted.size() && wanted[length] == byte;
        ++length;
    });
    return decoded && same && length == wanted.size();
}

/// The value of the first member named `key`. What follows that member is not looked at.
JsonValue findMember(const char* text, std::string_view key) noexcept {
    if (!text) return {};
    JsonScanner scanner(text);
    if (!scanner.enterObject()) return {};
    do {
        const auto name = scanner.scanKey();
        if (!name) return {};
        const JsonValue value = scanner.scanValue();
        if (value.kind == Kind::kFailed || decodesTo(*name, key)) return value;
    } while (scanner.acceptPunctuation(','));
    return {};
}

/// 0 when the text cannot be read. The decimal point is a point whatever the locale.
template <typename Number>
Number parse(std::string_view text) noexcept {
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

char* jsonFindObjectEnd(char* text) noexcept {
    if (!text) return nullptr;
    const JsonValue value = JsonScanner(text).scanValue();
    return value.kind == Kind::kObject || value.kind == Kind::kArray ? text + value.text.size() - 1 : nullptr;
}

PlatformBuffer<char> jsonGetString(const char* text, std::string_view key) noexcept {
    const JsonValue value = findMember(text, key);
    if (value.kind != Kind::kString) return nullptr;
    auto copy = allocateBuffer<char>(value.text.size() + 1);
    char* end = copy.get();
    if (!copy || !decode(value.text, [&](char byte) { *end++ = byte; })) return nullptr;
    *end = '\0';
    return copy;
}

std::uint32_t jsonGetLine(const char* text) noexcept {
    const JsonValue value = findMember(text, kLineKey);
    if (value.kind != Kind::kNumber) return 0;
    if (!value.fractional) return static_cast<std::uint32_t>(parse<std::int64_t>(value.text));

    constexpr double kBeyondInt64 = 0x1p63;
    const auto line = parse<double>(value.text);
    return std::abs(line) < kBeyondInt64 ? static_cast<std::uint32_t>(static_cast<std::int64_t>(line)) : 0;
}

}  // namespace qzerr
