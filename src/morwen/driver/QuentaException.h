// A driver error on its way to the boundary, where the expert turns it into an HRESULT and a text.
#pragma once

#include <exception>

#include "qztrqu/tStatus2.h"

namespace nQZMorwen100::nStatus {

class QuentaException : public virtual std::exception {
public:
    explicit QuentaException(const nQZTRQ100::tStatus2& status) noexcept : status_(status) {}

    const nQZTRQ100::tStatus2& getStatus() const noexcept { return status_; }

private:
    nQZTRQ100::tStatus2 status_;
};

}  // namespace nQZMorwen100::nStatus
