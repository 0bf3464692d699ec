// One line of the event log or the trace, while it is put together.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "standin/qzzelku/LogCapture.h"

namespace standin {

/// Allocates nothing; what does not fit is cut off.
class LogLine {
public:
    void appendList(const char* format, std::va_list arguments) noexcept {
        const std::size_t length = std::strlen(text_.data());
        std::vsnprintf(text_.data() + length, text_.size() - length, format, arguments);
    }

    [[gnu::format(printf, 2, 3)]] LogLine& append(const char* format, ...) noexcept {
        std::va_list arguments;
        va_start(arguments, format);
        appendList(format, arguments);
        va_end(arguments);
        return *this;
    }

    /// Writes the line, and starts the next.
    void send() noexcept {
        LogCapture::write(text_.data());
        text_[0] = '\0';
    }

private:
    std::array<char, 1024> text_{};
};

}  // namespace standin
