// Conversion between wide text and narrow text in the system's ANSI code page. A source ends at its first
// NUL; on failure the result is left as it was.
#pragma once

#include <string>

#include "qztrqu/tStatus2.h"
#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nString {

void toWide(const std::string& narrow, std::wstring& wide, nQZVOSK000::tStatusRecord& status);
void toWide(const std::string& narrow, std::wstring& wide, nQZTRQ100::tStatus2& status);

void toNarrow(const std::wstring& wide, std::string& narrow, nQZVOSK000::tStatusRecord& status);
void toNarrow(const std::wstring& wide, std::string& narrow, nQZTRQ100::tStatus2& status);

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nString
