// Scopes that lend another kind of status to a caller who holds a tStatus2. What they lend starts as the
// caller's status, and is merged back into it when the scope ends, by whatever road.
#pragma once

#include "qzerr/Status.h"
#include "qztrqu/tStatus2.h"
#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZVOSK000 {

/// A record that is merged into its target, if it has one.
class tStatusRecordHolder {
public:
    tStatusRecordHolder() = default;
    tStatusRecordHolder(const tStatusRecordHolder&) = delete;
    tStatusRecordHolder& operator=(const tStatusRecordHolder&) = delete;
    ~tStatusRecordHolder();

    tStatusRecord& record() noexcept { return record_; }

protected:
    explicit tStatusRecordHolder(nQZTRQ100::tStatus2& target) noexcept : target_(&target) {}

private:
    tStatusRecord record_;
    nQZTRQ100::tStatus2* target_ = nullptr;
};

class tStatusRecordAdapter : public tStatusRecordHolder {
public:
    explicit tStatusRecordAdapter(nQZTRQ100::tStatus2& status) noexcept;
};

class tErrorStatusAdapter {
public:
    explicit tErrorStatusAdapter(nQZTRQ100::tStatus2& status) noexcept;
    tErrorStatusAdapter(const tErrorStatusAdapter&) = delete;
    tErrorStatusAdapter& operator=(const tErrorStatusAdapter&) = delete;
    ~tErrorStatusAdapter();

    qzerr::Status& payload() noexcept { return payload_; }

private:
    nQZTRQ100::tStatus2& target_;
    qzerr::Status payload_;
};

}  // namespace nQZMorwen100::nQZVOSK000
