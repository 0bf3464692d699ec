/*
 * Turns the loader's notifications into calls of the package entry, one for each phase. Attaching
 * the process runs load and then start; detaching it runs stop and then unload, each only if its
 * counterpart succeeded, which `started_` and `loaded_` remember. A failed attachment of the
 * process or of a thread is logged and refused, while the status of a detachment is ignored.
 */
#include "package/Package.h"

#include <array>

#include "qzerr/RaiseSite.h"
#include "qzzelku/Status.h"

namespace nQZMorwen100 {
namespace {

using qzerr::RaiseSite;

constexpr RaiseSite kProcessAttachFailed{__FILE__, 84, "sspkg32u"};
constexpr RaiseSite kThreadAttachFailed{__FILE__, 94, "sspkg32u"};
constexpr std::uint32_t kFailureLevel = 10;

constexpr const char* kModuleName = "talmoc.dll";
constexpr const char* kVersionText = "18.6.0f1";

constexpr std::uint32_t kPhaseLoad = 0;
constexpr std::uint32_t kPhaseUnload = 1;
constexpr std::uint32_t kPhaseStart = 2;
constexpr std::uint32_t kPhaseStop = 3;
constexpr std::uint32_t kPhaseThreadAttach = 4;
constexpr std::uint32_t kPhaseThreadDetach = 5;

bool succeededOrLogged(std::int32_t status, HMODULE module, const char* reason, RaiseSite site) noexcept {
    if (zelkStatusIsNonfatal(status)) return true;
    std::array<char, MAX_PATH> path{};
    const bool pathIsKnown = GetModuleFileNameA(module, path.data(), MAX_PATH) != 0;
    _zelkLogEvent(site.component, site.file, site.line, kFailureLevel,
                  "DllMain(%s) of %s failed with status %d\n", reason, pathIsKnown ? path.data() : "Unknown",
                  status);
    return false;
}

}  // namespace

std::int32_t ssMain(std::uint32_t) noexcept {
    return 0;
}

bool Package::onLoaderEvent(HMODULE module, DWORD reason) noexcept {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return succeededOrLogged(attach(), module, "DLL_PROCESS_ATTACH", kProcessAttachFailed);
    // Thread phases bypass `enter` and `leave`, so they touch neither the flags nor the package
    // event log.
    case DLL_THREAD_ATTACH:
        return succeededOrLogged(entry_(kPhaseThreadAttach), module, "DLL_THREAD_ATTACH",
                                 kThreadAttachFailed);
    case DLL_THREAD_DETACH: entry_(kPhaseThreadDetach); return true;
    case DLL_PROCESS_DETACH: detach(); return true;
    default: return true;
    }
}

std::int32_t Package::attach() noexcept {
    // If load fails, start is skipped and the status of load is returned. If start fails,
    // `loaded_` stays set, so a later detach still unloads but does not stop.
    loaded_ = started_ = false;
    const std::int32_t status = enter(kPhaseLoad, loaded_);
    return loaded_ ? enter(kPhaseStart, started_) : status;
}

void Package::detach() noexcept {
    if (started_) leave(kPhaseStop);
    if (loaded_) leave(kPhaseUnload);
}

std::int32_t Package::enter(std::uint32_t phase, bool& done) noexcept {
    // Recorded before the entry runs, so a phase that then fails has its record too. `leave`
    // records after the entry has returned.
    log(phase);
    const std::int32_t status = entry_(phase);
    done = zelkStatusIsNonfatal(status);
    return status;
}

void Package::leave(std::uint32_t phase) noexcept {
    entry_(phase);
    log(phase);
}

void Package::log(std::uint32_t phase) const noexcept {
    pkgModulePackageEventLog(phase, kModuleName, kVersionText, "ssMain", entry_);
}

}  // namespace nQZMorwen100
