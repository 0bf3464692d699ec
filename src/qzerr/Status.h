// A status code with a payload: a small JSON object that says where the code arose. Nothing here throws;
// when memory is short the code is kept and the payload holds whatever fitted.
#pragma once

#include <cstdint>

#include "qzerr/RaiseSite.h"

namespace qzerr {

/// The buffer holds the text, its terminator, zero bytes that are the room for more members, and in its last
/// byte a sentinel. So an insertion can tell its room from a position in the text alone.
struct Status {
    /// The only way that a buffer is created, grown or (with size 0) freed.
    using Reallocator = bool (*)(Status& status, std::uint32_t newSize) noexcept;

    Status() = default;

    /// The copy has a payload of its own, and the original keeps its one.
    Status(const Status& other) noexcept;
    Status& operator=(const Status& other) noexcept;
    ~Status() { release(); }

    /// The default reallocator. Sizes are powers of two from 512 up, and a new buffer holds "{}".
    static bool reallocate(Status& status, std::uint32_t newSize) noexcept;

    /// Doubles the buffer and answers where `position` lies now, or null on failure.
    static char* growDoubling(char* position, Status& status) noexcept;

    bool isFatal() const noexcept { return code < 0; }

    /// Takes a code that supersedes the one held, and then drops the members that belonged to the old one.
    bool setCode(std::int32_t newCode) noexcept;

    /// Takes the code of `source` as setCode does, and with it the payload. The buffer itself changes hands
    /// when both have the same reallocator.
    bool assign(Status& source) noexcept;

    /// Replaces the payload by a copy of `text`; null stands for "{}".
    bool copyJson(const char* text) noexcept;

    /// Where the next member goes, in a buffer of at least `minimumCapacity` bytes. Null on failure.
    char* insertionPoint(std::uint32_t minimumCapacity = kEmptyObjectCapacity) noexcept;

    /// Back to success, with no buffer.
    void release() noexcept;

    std::int32_t code = 0;
    std::uint32_t capacity = 0;
    Reallocator reallocator = &reallocate;
    char* json = nullptr;

private:
    static constexpr std::uint32_t kEmptyObjectCapacity = 4;

    bool reserve(std::uint32_t size) noexcept { return capacity >= size || reallocator(*this, size); }
};

/// Sets the code and names the site in the payload. False, with nothing changed, if the code is not taken.
bool setErrorCodeAndLocation(Status& status, std::int32_t code,
                             RaiseSite site = std::source_location::current()) noexcept;

}  // namespace qzerr
