// The link name of a device in an embedded controller chassis, such as "vamo:0A:1B:2C".
#pragma once

#include <cstdint>

#include "qzerr/Status.h"
#include "qzqtl/String.h"

namespace vamolinkname {

/// Each replaces the content of `name`, unless the status holds an error. A null `name` is an error.
void makeLinkName(std::uint8_t a, std::uint8_t b, std::uint8_t c, qzqtl::String* name,
                  qzerr::Status& status) noexcept;
void makeLinkNameW(std::uint8_t a, std::uint8_t b, std::uint8_t c, qzqtl::WString* name,
                   qzerr::Status& status) noexcept;

}  // namespace vamolinkname
