// Scopes that lend a local tStatus2 to code that holds another status. What they lend starts as that status,
// and is merged back into it when the scope ends, by whatever road.
#pragma once

#include "morwen/driver/tStatusHolder.h"
#include "qzerr/Status.h"

namespace nQZMorwen100::nStatus {

template <class Source, auto kTake, auto kGiveBack>
class tStatusAdapter {
public:
    explicit tStatusAdapter(Source& source) noexcept : source_(source) { kTake(source_, local_); }
    tStatusAdapter(const tStatusAdapter&) = delete;
    tStatusAdapter& operator=(const tStatusAdapter&) = delete;
    ~tStatusAdapter() { kGiveBack(local_, source_); }

    tStatus2& status() noexcept { return local_; }

private:
    Source& source_;
    tStatus2 local_;
};

using tStatus2Adapter = tStatusAdapter<tStatus2, mergeStatus2, mergeStatus2>;
using tErrorDataAdapter =
    tStatusAdapter<qzerr::Status, nQZVOSK000::mergeIntoStatus2, nQZVOSK000::toErrorData>;

}  // namespace nQZMorwen100::nStatus
