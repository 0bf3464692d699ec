#include "morwen/driver/tStatusHolder.h"

#include "morwen/driver/QuentaException.h"
#include "morwen/driver/tExpertStringResources.h"
#include "qzerr/Precedence.h"

namespace nQZMorwen100::nStatus {

void mergeStatus2(const tStatus2& source, tStatus2& destination) noexcept {
    if (qzerr::supersedes(source.code, destination.code)) destination = source;
}

// NOLINTNEXTLINE(bugprone-exception-escape): throwing is its purpose, and it never does while unwinding.
tStatusHolder::~tStatusHolder() noexcept(false) {
    if (status_.code != 0 && std::uncaught_exceptions() == 0) checkAndThrow(status_, strings_, text_);
}

void tStatusHolder::attach(const tExpertStringResources* strings, std::wstring* text) noexcept {
    status_.clear();
    strings_ = strings;
    text_ = text;
}

void tStatusHolder::checkAndThrow(const tStatus2& status, const tExpertStringResources* strings,
                                  std::wstring* text) {
    if (strings && text && status.code != 0) *text = strings->statusToText(status);
    if (status.isFatal()) throw QuentaException(status);
}

}  // namespace nQZMorwen100::nStatus
