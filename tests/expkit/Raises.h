// Matchers for the exceptions that carry an HRESULT.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include <gmock/gmock.h>

#include "expkit/com/HResultException.h"

namespace expkit {

constexpr HRESULT hr(std::uint32_t bits) {
    return static_cast<HRESULT>(bits);
}

/// Matches a callable that throws `Exception` with this result.
template <class Exception = HResultException>
auto Raises(std::uint32_t result) {
    return testing::Throws<Exception>(testing::Property(&HResultException::getHResult, hr(result)));
}

/// The same, from a fixed site and with a description.
template <class Exception = HResultException>
auto Raises(std::uint32_t result, const std::string& file, int line, const std::string& description = "") {
    using testing::HasSubstr, testing::Property;
    const auto payload = testing::AllOf(HasSubstr(R"("file":")" + file + '"'),
                                        HasSubstr(R"("line":)" + std::to_string(line) + ','),
                                        HasSubstr(R"("component":"talmoc")"));
    return testing::Throws<Exception>(
        testing::AllOf(Property(&HResultException::getHResult, hr(result)),
                       Property(&HResultException::getStatusJson, payload),
                       Property(&HResultException::what, testing::StrEq(description))));
}

}  // namespace expkit
