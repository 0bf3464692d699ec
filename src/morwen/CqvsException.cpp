/*
 * Turns a failed storage call into an exception, reading the error details during construction
 * because COM keeps one error object per thread, which a later call may replace.
 */
#include "morwen/CqvsException.h"

#include <cstddef>

#include "bramble/CqzBStr.h"
#include "expkit/com/ComPtr.h"

namespace nQZMorwen100 {
namespace {

constexpr std::size_t kLongestCallName = 255;

CqvsException::tDetails readErrorInfo(IUnknown* object, const IID& iid) {
    const auto support = expkit::query<ISupportErrorInfo>(object);
    // S_FALSE, a success code, means no support for this interface; the error object might then
    // stem from an unrelated call.
    if (!support || support->InterfaceSupportsErrorInfo(iid) != S_OK) return {};
    expkit::ComPtr<IErrorInfo> info;
    // Fetching also clears the thread's error object, so a second read finds none and gets
    // S_FALSE.
    if (GetErrorInfo(0, info.out()) != S_OK) return {};

    const auto readText = [&](auto getter) {
        CqzBStr text;
        (info.get()->*getter)(text.out());
        return std::wstring(text.view());
    };
    CqvsException::tDetails details{.description = readText(&IErrorInfo::GetDescription),
                                    .helpFile = readText(&IErrorInfo::GetHelpFile),
                                    .source = readText(&IErrorInfo::GetSource)};
    info->GetGUID(&details.guid);
    info->GetHelpContext(&details.helpContext);
    return details;
}

}  // namespace

// A call name of 300 characters keeps its first 255.
CqvsException::CqvsException(std::string_view call, IUnknown* object, const IID& iid, HRESULT result)
    : std::runtime_error(std::string(call.substr(0, kLongestCallName))),
      result_(result),
      details_(readErrorInfo(object, iid)) {}

}  // namespace nQZMorwen100
