// The exceptions that carry a failure to the framework as a particular HRESULT.
#pragma once

#include <windows.h>

#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expkit/Types.h"
#include "expkit/com/ComPtr.h"
#include "qzcfghub/Results.h"
#include "qzerr/Status.h"

namespace expkit {

class HResultException : public virtual std::exception {
public:
    explicit HResultException(HRESULT result, RaiseSite site = std::source_location::current(),
                              std::wstring_view description = {});

    HRESULT getHResult() const noexcept { return status_.code; }

    /// The raise site as a JSON object; empty if there was no memory for it.
    virtual const char* getStatusJson() const noexcept;

    /// The description in UTF-8; empty when none was given.
    const char* what() const noexcept override { return description_.c_str(); }

private:
    qzerr::Status status_;
    std::string description_;
};

/// An exception type of its own for one HRESULT.
template <HRESULT kResult>
class ExceptionFor : public HResultException {
public:
    explicit ExceptionFor(RaiseSite site = std::source_location::current(),
                          std::wstring_view description = {})
        : HResultException(kResult, site, description) {}
};

using FailException = ExceptionFor<E_FAIL>;
using InvalidArgException = ExceptionFor<E_INVALIDARG>;
using InvalidModeException = ExceptionFor<QVSYS_E_INVALID_MODE>;
using ItemNotExistException = ExceptionFor<QVSYS_E_ITEM_NOT_EXIST>;
using ItemPresentNoDeleteException = ExceptionFor<QVSYS_E_ITEM_PRESENT_NO_DELETE>;
using ItemSimulatedException = ExceptionFor<QVSYS_E_ITEM_SIMULATED>;
using NameHasDependenciesException = ExceptionFor<QVSYS_E_NAME_HAS_DEPENDENCIES>;
using NotImplException = ExceptionFor<E_NOTIMPL>;
using PropNotExistException = ExceptionFor<QVSYS_E_PROP_NOT_EXIST>;
using RefreshPendingException = ExceptionFor<QVSYS_E_REFRESH_PENDING>;
using UnexpectedException = ExceptionFor<E_UNEXPECTED>;
using UriUnauthorizedException = ExceptionFor<QVSYS_E_URI_UNAUTHORIZED>;
using ValidationValueException = ExceptionFor<QVSYS_E_VALIDATION_VALUE>;

/// A failed import, with the framework's result for each item.
class ImportException : public HResultException {
public:
    ImportException(HRESULT result, RaiseSite site, std::vector<ComPtr<IUnknown>> results)
        // NOLINTNEXTLINE(bugprone-throw-keyword-missing): this builds the base, not a second exception.
        : HResultException(result, site), results_(std::move(results)) {}

    const std::vector<ComPtr<IUnknown>>& getResults() const noexcept { return results_; }

private:
    std::vector<ComPtr<IUnknown>> results_;
};

inline void throwIfFailed(HRESULT result, RaiseSite site = std::source_location::current()) {
    if (FAILED(result)) throw HResultException(result, site);
}

}  // namespace expkit
