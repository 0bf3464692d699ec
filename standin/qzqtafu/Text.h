// Names and GUIDs as text.
#pragma once

#include <string>
#include <string_view>

#include "Linkage.h"
#include "qzzelku/Types.h"

namespace standin {

QZQTAFU_API std::string toUtf8(std::wstring_view text);
QZQTAFU_API std::wstring fromUtf8(std::string_view text);

/// The form in which names are compared: without regard to the case of ASCII letters.
QZQTAFU_API std::wstring folded(std::wstring_view name);

/// With braces, in upper case.
QZQTAFU_API std::string guidText(const tSSGUID& guid);

/// A well-formed GUID that depends on `seed` alone, so that a rig gives the same identifiers in every run.
QZQTAFU_API tSSGUID guidFromSeed(std::string_view seed) noexcept;

}  // namespace standin
