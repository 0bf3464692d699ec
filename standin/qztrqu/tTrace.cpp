#include "qztrqu/tTrace.h"

#include "standin/qzzelku/LogLine.h"

namespace nQZTRQ100 {
namespace {

thread_local standin::LogLine pending;

}  // namespace

tTrace& tTrace::getInstance() noexcept {
    static tTrace trace;
    return trace;
}

tTrace& tTrace::putPrefix(const char* component, const char* file, std::uint32_t line, char mark,
                          std::uint32_t traceType) noexcept {
    pending.append("%s %s(%u) %c%u: ", component, file, line, mark, traceType);
    return *this;
}

tTrace& tTrace::putf(const char* format, ...) noexcept {
    std::va_list arguments;
    va_start(arguments, format);
    pending.appendList(format, arguments);
    va_end(arguments);
    return *this;
}

void tTrace::endl() noexcept {
    pending.send();
}

}  // namespace nQZTRQ100
