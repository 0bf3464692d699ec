// One injected fault of any kind, armed for as long as it lives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"

namespace host {

/// The site of a fault that struck an allocation. That of any other is the name of the call.
inline constexpr const char* kAllocation = "an allocation";

class Fault {
public:
    enum class Kind {
        kOneAllocation,
        kAllLaterAllocations,  ///< Memory stays short, so whatever cleans up has to do without.
        kOneCall,
    };

    Fault(Kind kind, std::size_t nth) {
        if (kind == Kind::kOneCall) {
            call_.emplace(standin::CallFault::Plan{.nth = nth});
        } else {
            allocation_.emplace(nth, kind == Kind::kAllLaterAllocations);
        }
    }

    /// Empty until the fault has struck.
    std::string site() const {
        if (call_) return call_->failedCall();
        return allocation_ && allocation_->fired() ? kAllocation : "";
    }

private:
    std::optional<standin::AllocationFault> allocation_;
    std::optional<standin::CallFault> call_;
};

}  // namespace host
