// Lets a test read the platform's event log and the trace, which otherwise go nowhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Linkage.h"

namespace standin {

/// Collects the lines that any thread writes while it lives. Only one may live at a time.
class LogCapture {
public:
    QZZELKU_API LogCapture();
    QZZELKU_API ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QZZELKU_API std::vector<std::string> lines() const;

    QZZELKU_API static void write(std::string_view line) noexcept;

private:
    std::vector<std::string> lines_;
};

}  // namespace standin
