// The exception that carries a Status: an error of the platform layer, on its way to the boundary.
#pragma once

#include <exception>

#include "qzerr/Status.h"

namespace qzerr {

class ExceptionBase {
public:
    explicit ExceptionBase(const Status& status) noexcept : status_(status) {}
    virtual ~ExceptionBase() = default;

    /// The payload, or an empty text when there is none.
    virtual const char* json() const noexcept { return status_.json ? status_.json : ""; }

    const Status& status() const noexcept { return status_; }

private:
    Status status_;
};

class Exception : public ExceptionBase, public virtual std::exception {
public:
    using ExceptionBase::ExceptionBase;

    const char* what() const noexcept override { return json(); }
};

}  // namespace qzerr
