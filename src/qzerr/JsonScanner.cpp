#include "qzerr/JsonScanner.h"

#include "qzerr/Json.h"

namespace qzerr {
namespace {

using Kind = JsonValue::Kind;

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

}  // namespace

JsonValue JsonScanner::scanValue() noexcept {
    const std::string_view start = rest_;
    const Kind kind = scanKind();
    const std::string_view text = start.substr(0, start.size() - rest_.size());
    if (kind == Kind::kString) return {kind, text.substr(1, text.size() - 2)};
    return {kind, text, kind == Kind::kNumber && text.find_first_of(".eE") != std::string_view::npos};
}

std::optional<std::string_view> JsonScanner::scanKey() noexcept {
    const JsonValue key = scanValue();
    if (key.kind != Kind::kString || !acceptPunctuation(':')) return std::nullopt;
    return key.text;
}

bool JsonScanner::acceptPunctuation(char mark) noexcept {
    skipAllOf(kJsonBlanks);
    if (!accept({&mark, 1})) return false;
    skipAllOf(kJsonBlanks);
    return true;
}

bool JsonScanner::enterObject() noexcept {
    if (!acceptPunctuation('{')) return false;
    ++depth_;
    return true;
}

Kind JsonScanner::scanKind() noexcept {
    if (accept("\"")) return scanStringTail() ? Kind::kString : Kind::kFailed;
    if (accept("{")) return scanNested('}', true) ? Kind::kObject : Kind::kFailed;
    if (accept("[")) return scanNested(']', false) ? Kind::kArray : Kind::kFailed;
    if (accept("true") || accept("false")) return Kind::kBool;
    if (accept("null")) return Kind::kNull;
    return scanNumber() ? Kind::kNumber : Kind::kFailed;
}

bool JsonScanner::scanStringTail() noexcept {
    while (!rest_.empty() && !isControl(rest_.front())) {
        const char character = rest_.front();
        rest_.remove_prefix(1);
        if (character == '"') return true;
        if (character == '\\' && !scanEscape()) return false;
    }
    return false;
}

bool JsonScanner::scanEscape() noexcept {
    if (!accept("u")) return acceptOneOf(kEscapeLetters);
    for (std::size_t digit = 0; digit < kCodeUnitDigits; ++digit) {
        if (!acceptOneOf(kHexDigits)) return false;
    }
    return true;
}

// Laxer than JSON proper: a sign or a point needs no digit after it.
bool JsonScanner::scanNumber() noexcept {
    if (!accept("-") && !acceptOneOf(kDigits)) return false;
    skipAllOf(kDigits);
    if (accept(".")) skipAllOf(kDigits);
    if (acceptOneOf("eE")) {
        if (!acceptOneOf("+-") && !acceptOneOf(kDigits)) return false;
        skipAllOf(kDigits);
    }
    return true;
}

// Each level costs stack, hence the bound.
bool JsonScanner::scanNested(char closingBracket, bool keyed) noexcept {
    if (depth_ == kMaxJsonNesting) return false;
    ++depth_;
    const bool scanned = scanElements(closingBracket, keyed);
    --depth_;
    return scanned;
}

bool JsonScanner::scanElements(char closingBracket, bool keyed) noexcept {
    skipAllOf(kJsonBlanks);
    if (accept({&closingBracket, 1})) return true;
    do {
        if (keyed && !scanKey()) return false;
        if (scanKind() == Kind::kFailed) return false;
    } while (acceptPunctuation(','));
    return accept({&closingBracket, 1});
}

bool JsonScanner::accept(std::string_view word) noexcept {
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    return true;
}

bool JsonScanner::acceptOneOf(std::string_view characters) noexcept {
    if (rest_.empty() || characters.find(rest_.front()) == std::string_view::npos) return false;
    rest_.remove_prefix(1);
    return true;
}

void JsonScanner::skipAllOf(std::string_view characters) noexcept {
    while (acceptOneOf(characters)) {
    }
}

}  // namespace qzerr
