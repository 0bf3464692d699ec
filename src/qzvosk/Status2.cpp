#include "qzvosk/Status2.h"

#include "qzerr/Json.h"
#include "qzerr/Precedence.h"

namespace nQZMorwen100::nQZVOSK000 {

bool setStatus(nQZTRQ100::tStatus2& status, std::int32_t code, qzerr::RaiseSite site) noexcept {
    if (!qzerr::supersedes(code, status.code)) return false;
    status._allocateImplementationObject(code, site.component ? site.component : "", site.file, site.line);
    return true;
}

qzerr::RaiseSite siteOf(const nQZTRQ100::tStatus2& status) noexcept {
    return {status.getFile(), status.getLine(), status.getComponent()};
}

void mergeIntoStatus2(const qzerr::Status& source, nQZTRQ100::tStatus2& destination) noexcept {
    const auto component = qzerr::jsonGetString(source.json, qzerr::kComponentKey);
    const auto file = qzerr::jsonGetString(source.json, qzerr::kFileKey);
    if (component && file) {
        setStatus(destination, source.code, {file.get(), qzerr::jsonGetLine(source.json), component.get()});
    } else {
        setStatus(destination, source.code, qzerr::kNowhere);
    }
}

void toErrorData(const nQZTRQ100::tStatus2& source, qzerr::Status& destination) noexcept {
    qzerr::setErrorCodeAndLocation(destination, source.code, siteOf(source));
}

}  // namespace nQZMorwen100::nQZVOSK000
