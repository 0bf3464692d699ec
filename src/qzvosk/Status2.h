// Recording into the status of the driver's libraries, and converting between it and a JSON payload. Every
// destination takes only a code that supersedes its own.
#pragma once

#include <cstdint>

#include "qzerr/RaiseSite.h"
#include "qzerr/Status.h"
#include "qztrqu/tStatus2.h"

namespace nQZMorwen100::nQZVOSK000 {

/// Says whether the code was taken.
bool setStatus(nQZTRQ100::tStatus2& status, std::int32_t code,
               qzerr::RaiseSite site = std::source_location::current()) noexcept;

/// Where `status` was set. The texts last until the status next changes.
qzerr::RaiseSite siteOf(const nQZTRQ100::tStatus2& status) noexcept;

/// A payload that lacks its component or its file gives the code alone.
void mergeIntoStatus2(const qzerr::Status& source, nQZTRQ100::tStatus2& destination) noexcept;

void toErrorData(const nQZTRQ100::tStatus2& source, qzerr::Status& destination) noexcept;

}  // namespace nQZMorwen100::nQZVOSK000
