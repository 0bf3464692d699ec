#include "morwen/driver/tFirmwareSessionTable.h"

#include <windows.h>

#include "qzerr/Precedence.h"

namespace nQZMorwen100 {
namespace {

constexpr iSync::tParam kPlainLock{
    .version = 1, .flags = 0, .kind = 0x10000, .initialCount = 0, .maximumCount = 0};

}  // namespace

tFirmwareSessionTable::tFirmwareSessionTable() noexcept : lock_(syncOpen(kPlainLock, &status_)) {}

std::uint32_t tFirmwareSessionTable::add(nQZWQJ100::iFirmwareSession* session,
                                         std::int32_t* status) noexcept {
    const auto held = acquire(status);
    return map_.add(session, status);
}

nQZWQJ100::iFirmwareSession* tFirmwareSessionTable::take(std::uint32_t handle,
                                                         std::int32_t* status) noexcept {
    const auto held = acquire(status);
    return map_.remove(handle, status);
}

auto tFirmwareSessionTable::acquire(std::int32_t* status) noexcept -> std::unique_ptr<iSync, tSyncReleaser> {
    if (qzerr::supersedes(status_, *status)) *status = status_;
    if (*status >= 0) lock_->acquire(INFINITE, status);
    return std::unique_ptr<iSync, tSyncReleaser>(*status >= 0 ? lock_.get() : nullptr);
}

}  // namespace nQZMorwen100
