// A validating walk over JSON text that allocates nothing. Private to this library.
#pragma once

#include <optional>
#include <string_view>

namespace qzerr {

inline constexpr std::string_view kJsonBlanks = " \t\r\n";

/// The letters that may follow a backslash, and at the same index the characters that they stand for.
inline constexpr std::string_view kEscapeLetters = "btnfr\"\\/";
inline constexpr std::string_view kEscapedCharacters = "\b\t\n\f\r\"\\/";

/// The number of hexadecimal digits after backslash-u.
inline constexpr std::size_t kCodeUnitDigits = 4;

/// A string holds these only as escapes.
constexpr bool isControl(char character) noexcept {
    return static_cast<unsigned char>(character) < ' ';
}

struct JsonValue {
    enum class Kind { kFailed, kNull, kBool, kNumber, kString, kArray, kObject };

    Kind kind = Kind::kFailed;
    std::string_view text;    ///< Of a string, what lies between its quotes, still escaped.
    bool fractional = false;  ///< A number that has a point or an exponent.
};

class JsonScanner {
public:
    explicit JsonScanner(std::string_view text) noexcept : rest_(text) {}

    /// Steps over the value that starts here. After a failure the position means nothing.
    JsonValue scanValue() noexcept;

    /// Steps over a member's key and colon, up to its value, and answers the key still escaped.
    std::optional<std::string_view> scanKey() noexcept;

    /// Steps over `mark` and the blanks on both sides of it.
    bool acceptPunctuation(char mark) noexcept;

    /// Steps into the object that starts here, up to its first member.
    bool enterObject() noexcept;

private:
    JsonValue::Kind scanKind() noexcept;
    bool scanStringTail() noexcept;
    bool scanEscape() noexcept;
    bool scanNumber() noexcept;
    bool scanNested(char closingBracket, bool keyed) noexcept;
    bool scanElements(char closingBracket, bool keyed) noexcept;

    bool accept(std::string_view word) noexcept;
    bool acceptOneOf(std::string_view characters) noexcept;
    void skipAllOf(std::string_view characters) noexcept;

    std::string_view rest_;
    std::size_t depth_ = 0;  ///< The objects and arrays that enclose the position.
};

}  // namespace qzerr
