// Splitting text and formatting numbers, with a lack of memory reported into a status.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "qzjarvel/StatusCodes.h"
#include "qztrqu/tStatus2.h"
#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nParseUtilities {

/// Runs `build`, which fills standard strings or containers. Answers kStatusOutOfMemory if one of them could
/// not grow, and otherwise 0.
template <typename Build>
[[nodiscard]] std::int32_t checkAllocation(Build build) {
    try {
        build();
        return 0;
    } catch (const std::bad_alloc&) {
        return kStatusOutOfMemory;
    }
}

/// Replaces `tokens` by the pieces of `text` between separators, trimmed of blanks. None is empty.
void tokenize(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& tokens,
              nQZVOSK000::tStatusRecord& status);
void tokenize(std::wstring_view text, std::wstring_view separator, std::vector<std::wstring>& tokens,
              nQZTRQ100::tStatus2& status);

/// Each replaces `text` by the digits of `number`.
void toDecimal(std::uint32_t number, std::string& text, nQZVOSK000::tStatusRecord& status);
void toDecimalW(std::uint32_t number, std::wstring& text, nQZVOSK000::tStatusRecord& status);

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nParseUtilities
