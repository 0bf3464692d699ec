// The vocabulary of the driver's storage and device libraries.
//
// Every call of these libraries takes a status last and reports failure only there. A call whose status
// already holds an error does nothing, and a call that fails answers zero, false or empty.
#pragma once

#include <cstdint>
#include <string>

#include "qztrqu/tStatus2.h"
#include "qzzelku/Types.h"

namespace nQZQTAA100 {

// The driver publishes these as numbers only; each of its users names the ones that it needs.
enum class tStorageClass : std::uint32_t {};
enum class tAttributeID : std::uint32_t {};
enum class tBusType : std::int32_t {};

}  // namespace nQZQTAA100

namespace nQZQTAS100 {

/// A text that the driver compares without regard to case.
struct tCaseInsensitiveBasicString {
    std::wstring text;
};

}  // namespace nQZQTAS100

namespace nQZKVQ100 {

using nQZQTAA100::tAttributeID;
using nQZQTAA100::tStorageClass;
using nQZTRQ100::tStatus2;

}  // namespace nQZKVQ100
