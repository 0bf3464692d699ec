// When the next calibration is due, for a device whose storage does not say.
#pragma once

#include <cstdint>

#include "morwen/driver/Types.h"
#include "qz/cpx/AbsTime.h"

namespace nQZMorwen100 {

/// The same day and time that many months later by the local calendar, or the last day of a shorter month.
/// The zero time, with an error, when either argument is zero or the result is not in the years 1980 to 5000.
qz::cpx::AbsTime addMonths(qz::cpx::AbsTime time, std::uint32_t months, tStatus2& status) noexcept;

}  // namespace nQZMorwen100
