#include "qzvosk/StatusAdapters.h"

#include "qzvosk/Status2.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

qzerr::RaiseSite siteOf(const tStatusRecord& record) noexcept {
    if (!record.hasLocation()) return qzerr::kNowhere;
    return {record.file.data(), record.line, record.component.data()};
}

}  // namespace

tStatusRecordHolder::~tStatusRecordHolder() {
    if (target_) setStatus(*target_, record_.code, siteOf(record_));
}

tStatusRecordAdapter::tStatusRecordAdapter(nQZTRQ100::tStatus2& status) noexcept
    : tStatusRecordHolder(status) {
    setStatus(record(), status.code, siteOf(status));
}

tErrorStatusAdapter::tErrorStatusAdapter(nQZTRQ100::tStatus2& status) noexcept : target_(status) {
    toErrorData(target_, payload_);
}

tErrorStatusAdapter::~tErrorStatusAdapter() {
    mergeIntoStatus2(payload_, target_);
}

}  // namespace nQZMorwen100::nQZVOSK000
