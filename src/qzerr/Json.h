// Writing members into the payload of a Status, in place, and reading them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qzerr/PlatformBuffer.h"
#include "qzerr/RaiseSite.h"

namespace qzerr {

struct Status;

inline constexpr const char* kFileKey = "file";
inline constexpr const char* kLineKey = "line";
inline constexpr const char* kComponentKey = "component";
inline constexpr const char* kErrorConstantKey = "error_constant";

/// How deep objects and arrays may nest in a text that is read here, the outermost one included. A payload
/// that the module writes is one flat object, far within it; a text that nests deeper is malformed, so that
/// no text can exhaust a small thread stack.
inline constexpr std::size_t kMaxJsonNesting = 64;

/// The closing bracket of the object or array at the first byte of `text`; null unless it is well formed.
char* jsonFindObjectEnd(char* text) noexcept;

/// Writes `text`, escaped but not quoted, and answers the length of that. A null `out` only measures.
std::size_t jsonEscape(std::string_view text, char* out) noexcept;

/// Each of these inserts a member before the closing brace at `position`, in a buffer laid out as a Status
/// has it, and answers where that brace is now. The answer is null, and nothing has moved, when the room is
/// too small or `position` is null. A null key writes the value alone.
char* jsonAppendString(char* position, const char* key, std::string_view value) noexcept;
char* jsonAppendInteger(char* position, const char* key, std::int32_t value) noexcept;
char* jsonAppendLine(char* position, std::uint32_t line) noexcept;

/// A place to insert at, with an optional way to get more room.
struct JsonCursor {
    char* position = nullptr;
    char* (*grow)(char* position, Status& status) noexcept = nullptr;
    Status* growArgument = nullptr;
};

/// Appends the file, the line and the component (if there is one), growing as needed. When growth fails the
/// position becomes null, and the text stays well formed with the members written so far.
void addSourceLocation(JsonCursor& cursor, const RaiseSite& site) noexcept;

/// The decoded string value of `key`. Null when there is no text, no such string, or no memory, and when the
/// value holds a NUL or a broken surrogate pair.
PlatformBuffer<char> jsonGetString(const char* text, std::string_view key) noexcept;

/// The value of "line", cut to a whole number; 0 when there is none.
std::uint32_t jsonGetLine(const char* text) noexcept;

}  // namespace qzerr
