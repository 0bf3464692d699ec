#include "standin/qzzelku/LogCapture.h"

#include <mutex>

namespace standin {
namespace {

std::mutex mutex;  ///< Guards `current` and its lines.
LogCapture* current = nullptr;

}  // namespace

LogCapture::LogCapture() {
    const std::lock_guard lock(mutex);
    current = this;
}

LogCapture::~LogCapture() {
    const std::lock_guard lock(mutex);
    current = nullptr;
}

std::vector<std::string> LogCapture::lines() const {
    const std::lock_guard lock(mutex);
    return lines_;
}

void LogCapture::write(std::string_view line) noexcept {
    const std::lock_guard lock(mutex);
    if (current) current->lines_.emplace_back(line);
}

}  // namespace standin
