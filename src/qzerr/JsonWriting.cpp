#include <array>
#include <charconv>
#include <cstring>

#include "qzerr/Json.h"
#include "qzerr/JsonScanner.h"

namespace qzerr {
namespace {

constexpr char kDelete = 0x7F;

/// Writes text, or with a null destination only counts it, so that measuring and writing cannot disagree.
class Output {
public:
    explicit Output(char* destination) noexcept : destination_(destination) {}

    std::size_t length() const noexcept { return length_; }

    void put(char character) noexcept {
        if (destination_) destination_[length_] = character;
        ++length_;
    }

    void put(std::string_view text) noexcept {
        for (const char character : text) put(character);
    }

    void putEscaped(std::string_view text) noexcept {
        for (const char character : text) putEscaped(character);
    }

    void putValue(std::string_view text) noexcept {
        put('"');
        putEscaped(text);
        put('"');
    }

    void putValue(std::int64_t number) noexcept {
        std::array<char, sizeof("-9223372036854775808")> digits{};
        put({digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr});
    }

private:
    void putEscaped(char character) noexcept {
        constexpr std::string_view kHexDigits = "0123456789abcdef";
        const std::size_t escape = kEscapedCharacters.find(character);
        if (escape != std::string_view::npos && character != '/') {
            put('\\');
            put(kEscapeLetters[escape]);
        } else if (isControl(character) || character == kDelete) {
            const auto byte = static_cast<unsigned char>(character);
            put("\\u00");
            put(kHexDigits[byte / kHexDigits.size()]);
            put(kHexDigits[byte % kHexDigits.size()]);
        } else {
            put(character);
        }
    }

    char* destination_;
    std::size_t length_ = 0;
};

bool followsAMember(const char* position) noexcept {
    do {
        --position;
    } while (kJsonBlanks.find(*position) != std::string_view::npos);
    return *position != '{';
}

/// The zero bytes between a terminator and the sentinel.
std::size_t roomAfter(const char* terminator) noexcept {
    std::size_t room = 0;
    while (terminator[room + 1] == '\0') ++room;
    return room;
}

template <typename Value>
char* insertMember(char* position, const char* key, Value value) noexcept {
    if (!position) return nullptr;
    const bool needsComma = followsAMember(position);
    const auto write = [&](char* destination) {
        Output output(destination);
        if (needsComma) output.put(',');
        if (key) {
            output.putValue(key);
            output.put(':');
        }
        output.putValue(value);
        return output.length();
    };

    const std::size_t needed = write(nullptr);
    const std::size_t tail = std::strlen(position);
    if (roomAfter(position + tail) < needed) return nullptr;
    std::memmove(position + needed, position, tail + 1);
    return position + write(position);
}

template <typename Value>
void insertGrowing(JsonCursor& cursor, const char* key, Value value) noexcept {
    while (cursor.position) {
        if (char* end = insertMember(cursor.position, key, value)) {
            cursor.position = end;
            return;
        }
        cursor.position = cursor.grow ? cursor.grow(cursor.position, *cursor.growArgument) : nullptr;
    }
}

}  // namespace

std::size_t jsonEscape(std::string_view text, char* out) noexcept {
    Output output(out);
    output.putEscaped(text);
    return output.length();
}

char* jsonAppendString(char* position, const char* key, std::string_view value) noexcept {
    return insertMember(position, key, value);
}

char* jsonAppendInteger(char* position, const char* key, std::int32_t value) noexcept {
    return insertMember(position, key, value);
}

char* jsonAppendLine(char* position, std::uint32_t line) noexcept {
    return insertMember(position, kLineKey, line);
}

void addSourceLocation(JsonCursor& cursor, const RaiseSite& site) noexcept {
    insertGrowing(cursor, kFileKey, site.file);
    insertGrowing(cursor, kLineKey, static_cast<std::int32_t>(site.line));
    if (site.component) insertGrowing(cursor, kComponentKey, site.component);
}

}  // namespace qzerr
