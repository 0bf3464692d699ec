// Making statuses, and catching them, in the tests of the driver layer.
#pragma once

#include <cstdint>

#include "morwen/driver/QuentaException.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

inline tStatus2 statusOf(std::int32_t code, RaiseSite site = std::source_location::current()) {
    tStatus2 status;
    setStatus(status, code, site);
    return status;
}

/// The status that `call` throws; success when it throws none.
template <class Call>
tStatus2 thrownBy(Call call) {
    try {
        call();
        return {};
    } catch (const nStatus::QuentaException& exception) {
        return exception.getStatus();
    }
}

}  // namespace nQZMorwen100
