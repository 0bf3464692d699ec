#include "qzjarvel/nString.h"

#include <windows.h>

#include "qzerr/PlatformBuffer.h"
#include "qzjarvel/StatusCodes.h"
#include "qzjarvel/nParseUtilities.h"
#include "qzvosk/StatusAdapters.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nString {
namespace {

using nQZVOSK000::tStatusRecord;
using nQZVOSK000::tStatusRecordAdapter;

constexpr int kUpToNul = -1;

int transcode(const char* source, wchar_t* buffer, int size) noexcept {
    return MultiByteToWideChar(CP_ACP, 0, source, kUpToNul, buffer, size);
}

int transcode(const wchar_t* source, char* buffer, int size) noexcept {
    return WideCharToMultiByte(CP_ACP, 0, source, kUpToNul, buffer, size, nullptr, nullptr);
}

/// Answers 0, kStatusOutOfMemory, or `refused` when the system will not convert the text.
template <typename From, typename To>
std::int32_t convert(const std::basic_string<From>& source, std::basic_string<To>& result,
                     std::int32_t refused) {
    if (source.empty()) {
        result.clear();
        return 0;
    }
    const int size = transcode(source.c_str(), nullptr, 0);
    if (size == 0) return refused;
    const auto buffer = qzerr::allocateBuffer<To>(static_cast<std::size_t>(size) + 1);
    if (!buffer) return kStatusOutOfMemory;
    if (transcode(source.c_str(), buffer.get(), size) == 0) return refused;
    return nParseUtilities::checkAllocation([&] { result = buffer.get(); });
}

}  // namespace

void toWide(const std::string& narrow, std::wstring& wide, tStatusRecord& status) {
    if (status.isNotFatal()) setStatus(status, convert(narrow, wide, kStatusToWideFailed));
}

void toWide(const std::string& narrow, std::wstring& wide, nQZTRQ100::tStatus2& status) {
    toWide(narrow, wide, tStatusRecordAdapter(status).record());
}

void toNarrow(const std::wstring& wide, std::string& narrow, tStatusRecord& status) {
    if (status.isNotFatal()) setStatus(status, convert(wide, narrow, kStatusToNarrowFailed));
}

void toNarrow(const std::wstring& wide, std::string& narrow, nQZTRQ100::tStatus2& status) {
    toNarrow(wide, narrow, tStatusRecordAdapter(status).record());
}

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nString
