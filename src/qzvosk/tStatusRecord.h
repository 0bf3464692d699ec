// The fixed-size status through which the platform layer reports; filling it never allocates. An operation
// that is given a record with an error in it does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "qzerr/RaiseSite.h"
#include "qzerr/Status.h"

namespace nQZMorwen100::nQZVOSK000 {

struct tStatusRecord {
    static constexpr std::uint32_t kFullSize = 208;

    bool isFatal() const noexcept { return code < 0; }
    bool isNotFatal() const noexcept { return code >= 0; }

    /// A record that declares a smaller size ends after its code.
    bool hasLocation() const noexcept { return size >= kFullSize; }

    void reset() noexcept { *this = tStatusRecord(); }
    void clear() noexcept { reset(); }

    std::uint32_t size = kFullSize;
    std::int32_t code = 0;
    std::array<char, 10> component{};
    std::array<char, 101> file{};
    std::uint32_t line = 0;
    std::uint64_t reserved = 0;
    std::array<std::byte, 72> unused{};
};

static_assert(sizeof(tStatusRecord) == tStatusRecord::kFullSize);

/// Records a code that supersedes the one held, and says whether it did. A component that is too long loses
/// its end, and a path its middle.
bool setStatus(tStatusRecord& record, std::int32_t code,
               qzerr::RaiseSite site = std::source_location::current()) noexcept;

/// Copies the record into `payload`, if its code supersedes the one there. False when the last member that
/// was to be written found no room.
bool statusToErrorData(const tStatusRecord& record, qzerr::Status& payload) noexcept;

/// Throws an error, but not a warning, as a qzerr::Exception.
void throwIfError(const tStatusRecord& record);

/// For the end of a scope: throws only while no other exception is in flight.
void throwIfErrorUnlessUnwinding(const tStatusRecord& record);

}  // namespace nQZMorwen100::nQZVOSK000
