#include "codegen/morwen/Version.h"

#include "qzerr/RaiseSite.h"
#include "qztrqu/Check.h"
#include "qztrqu/tTrace.h"
#include "qzzelku/Status.h"

namespace nQZMorwen100 {
namespace {

using qzerr::RaiseSite;

constexpr RaiseSite kUnnamedCallerRefused{__FILE__, 107};
constexpr RaiseSite kNamedCallerRefused{__FILE__, 119};

constexpr tSSVersion kCurrent{0x1260C001};
constexpr tSSVersion kOldestCompatible{0x01000000};

constexpr std::int32_t kRangeIsInverted = -50000;
constexpr std::int32_t kModuleIsTooOld = -50252;
constexpr std::int32_t kModuleIsTooNew = -50253;

constexpr const char* kCheckLevel = "warning";
constexpr char kTraceMark = 'i';
constexpr std::uint32_t kTraceType = 0;

std::int32_t judge(tSSVersion upper, tSSVersion lower) noexcept {
    if (upper < lower) return kRangeIsInverted;
    if (upper < kOldestCompatible) return kModuleIsTooNew;
    if (lower > kCurrent) return kModuleIsTooOld;
    return 0;
}

void reportRefusal(tSSVersion upper, tSSVersion lower, std::int32_t status, const char* caller) noexcept {
    using namespace nQZTRQ100;

    const RaiseSite site = caller ? kNamedCallerRefused : kUnnamedCallerRefused;
    if (!evalCheck(kCheckLevel, site.component, site.file, site.line)) return;
    notificationAction(kCheckLevel, site.component, site.file, site.line,
                       "CHECK(zelkStatusIsNonfatal(status))");
    continuationAction(kCheckLevel);

    tTrace& trace = tTrace::getInstance();
    trace.putPrefix(site.component, site.file, site.line, kTraceMark, kTraceType);
    trace.putf("version check failed with status = %d. ", status);
    if (caller) {
        trace.putf("Component '%s'", caller);
    } else {
        trace.putf("The calling component");
    }
    trace.putf(" desires the range %s - %s however the installed range is %s - %s", lower.toString().data(),
               upper.toString().data(), kOldestCompatible.toString().data(), kCurrent.toString().data());
    trace.endl();
}

}  // namespace

tSSVersion getCurrentVersion(std::int32_t&) noexcept {
    return kCurrent;
}

tSSVersion getOldestCompatibleVersion(std::int32_t&) noexcept {
    return kOldestCompatible;
}

void compareVersion(const tSSVersion& upper, const tSSVersion& lower, std::int32_t& status,
                    const char* component) noexcept {
    if (!zelkStatusIsNonfatal(status)) return;
    const std::int32_t verdict = judge(upper, lower);
    if (verdict == 0) return;
    status = verdict;
    reportRefusal(upper, lower, status, component);
}

}  // namespace nQZMorwen100
