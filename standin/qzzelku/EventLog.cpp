#include "qzzelku/EventLog.h"

#include "standin/qzzelku/LogLine.h"

void pkgModulePackageEventLog(std::uint32_t phase, const char* module, const char* version,
                              const char* entryName, tPackageEntry) noexcept {
    standin::LogLine().append("%s %s: %s phase %u", module, version, entryName, phase).send();
}

void _zelkLogEvent(const char* source, const char* file, std::uint32_t line, std::uint32_t level,
                   const char* format, ...) noexcept {
    standin::LogLine entry;
    std::va_list arguments;
    va_start(arguments, format);
    entry.append("%s %s(%u) level %u: ", source, file, line, level).appendList(format, arguments);
    va_end(arguments);
    entry.send();
}
