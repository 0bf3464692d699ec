#include "qztrqu/Check.h"

#include "standin/qzzelku/CallFaults.h"
#include "standin/qzzelku/LogLine.h"

namespace nQZTRQ100 {

/// Every check is reported, unless a test fails this call.
bool evalCheck(const char*, const char*, const char*, std::uint32_t) noexcept {
    return standin::enterCall("evalCheck", -1) == 0;
}

void notificationAction(const char* level, const char* component, const char* file, std::uint32_t line,
                        const char* checkText) noexcept {
    standin::LogLine().append("%s %s(%u) %s: %s", component, file, line, level, checkText).send();
}

void continuationAction(const char*) noexcept {
    standin::noteCall("continuationAction");
}

}  // namespace nQZTRQ100
