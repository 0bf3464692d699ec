// The frame around every entry point of the driver. Inside it a failure travels as a Refusal; outside it,
// only in the caller's status.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>
#include <type_traits>

#include "standin/qzqtafu/Numbers.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {

struct Refusal {
    std::int32_t code;
    std::source_location where;
};

inline void require(bool condition, std::int32_t code,
                    std::source_location where = std::source_location::current()) {
    if (!condition) throw Refusal{code, where};
}

/// The first error stays, and so does the first warning until an error comes.
inline void report(tStatus2& status, std::int32_t code,
                   std::source_location where = std::source_location::current()) noexcept {
    if (code == 0 || status.isFatal() || (code > 0 && status.code > 0)) return;
    const TestWork ownWork;
    status._allocateImplementationObject(code, "qzqtafu", where.file_name(), where.line());
}

template <class Body>
std::invoke_result_t<Body> reportingRefusal(tStatus2& status, Body body) noexcept {
    const TestWork ownWork;
    try {
        return body();
    } catch (const Refusal& refusal) {
        report(status, refusal.code, refusal.where);
    } catch (...) {
        report(status, statuses::kOutOfMemory);
    }
    return std::invoke_result_t<Body>();
}

/// Runs `body` unless the status holds an error or a test fails the call. A failure answers zero or empty.
template <class Body>
std::invoke_result_t<Body> driverCall(std::string_view name, tStatus2& status, Body body) noexcept {
    if (status.isNotFatal()) report(status, enterCall(name, statuses::kInternalFault));
    if (status.isFatal()) return std::invoke_result_t<Body>();
    return reportingRefusal(status, body);
}

/// For a call that gives something back. When a test fails it, it still takes the thing, as its caller could
/// do nothing about the leak.
template <class Body>
void releasingCall(std::string_view name, tStatus2& status, Body body) noexcept {
    if (status.isFatal()) return;
    const std::int32_t fault = enterCall(name, statuses::kInternalFault);
    reportingRefusal(status, body);
    report(status, fault);
}

}  // namespace standin
