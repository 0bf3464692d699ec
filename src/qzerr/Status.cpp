#include "qzerr/Status.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "qzerr/Json.h"
#include "qzerr/Precedence.h"

namespace qzerr {
namespace {

constexpr const char* kEmptyObject = "{}";
constexpr char kSentinel = 'J';
constexpr std::uint32_t kOverhead = 2;  // The terminator and the sentinel.
constexpr std::uint32_t kFirstCapacity = 512;
constexpr std::uint32_t kLargestRequest = 0x7FFFFFFF;

/// `text` must fit, and may lie in the buffer.
void layOut(char* buffer, std::uint32_t capacity, std::string_view text) noexcept {
    std::memmove(buffer, text.data(), text.size());
    std::fill(buffer + text.size(), buffer + capacity - 1, '\0');
    buffer[capacity - 1] = kSentinel;
}

}  // namespace

Status::Status(const Status& other) noexcept {
    *this = other;
}

Status& Status::operator=(const Status& other) noexcept {
    if (this == &other) return *this;
    release();
    code = other.code;
    if (other.json) copyJson(other.json);
    return *this;
}

bool Status::reallocate(Status& status, std::uint32_t newSize) noexcept {
    if (newSize == 0) {
        std::free(std::exchange(status.json, nullptr));
        status.capacity = 0;
        return true;
    }
    if (newSize <= status.capacity) return true;
    if (newSize > kLargestRequest) return false;

    const std::uint32_t size = std::max(kFirstCapacity, std::bit_ceil(newSize));
    auto* buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) return false;
    layOut(buffer, size, status.json ? status.json : kEmptyObject);
    std::free(std::exchange(status.json, buffer));
    status.capacity = size;
    return true;
}

char* Status::growDoubling(char* position, Status& status) noexcept {
    if (status.capacity < kOverhead) return nullptr;
    const std::ptrdiff_t offset = position - status.json;
    const std::uint64_t request = 2 * std::uint64_t{status.capacity} - kOverhead;
    if (request > kLargestRequest) return nullptr;
    if (!status.reallocator(status, static_cast<std::uint32_t>(request))) return nullptr;
    return jsonFindObjectEnd(status.json) ? status.json + offset : nullptr;
}

bool Status::setCode(std::int32_t newCode) noexcept {
    if (!supersedes(newCode, code)) return false;
    code = newCode;
    if (json) copyJson(kEmptyObject);
    return true;
}

bool Status::assign(Status& source) noexcept {
    if (!setCode(source.code)) return false;
    if (reallocator == source.reallocator) {
        reallocator(*this, 0);
        json = std::exchange(source.json, nullptr);
        capacity = std::exchange(source.capacity, 0);
    } else {
        copyJson(source.json);
    }
    return true;
}

bool Status::copyJson(const char* text) noexcept {
    const std::string_view payload = text ? text : kEmptyObject;
    if (payload.size() > kLargestRequest - kOverhead) return false;
    if (!reserve(static_cast<std::uint32_t>(payload.size()) + kOverhead)) return false;
    layOut(json, capacity, payload);
    return true;
}

char* Status::insertionPoint(std::uint32_t minimumCapacity) noexcept {
    return reserve(minimumCapacity) ? jsonFindObjectEnd(json) : nullptr;
}

void Status::release() noexcept {
    code = 0;
    reallocator(*this, 0);
}

bool setErrorCodeAndLocation(Status& status, std::int32_t code, RaiseSite site) noexcept {
    if (!status.setCode(code)) return false;
    JsonCursor cursor{status.insertionPoint(), &Status::growDoubling, &status};
    addSourceLocation(cursor, site);
    return true;
}

}  // namespace qzerr
