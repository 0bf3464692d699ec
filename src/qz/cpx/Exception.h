// The exceptions of the utility library. Each has a fixed text and error code, so throwing one never
// allocates, and each remembers where it was raised.
#pragma once

#include <cstdint>
#include <exception>
#include <source_location>

namespace qz::cpx::exception {

// Catching this type covers the whole family. The calendar functions of AbsTime that must not
// throw rely on that.
class Exception : public std::exception {
public:
    using Site = std::source_location;

    // A default argument is evaluated where the constructor is called, so `site` names the place
    // of the throw.
    explicit Exception(const Site& site = Site::current()) noexcept
        : line_(site.line()), file_(site.file_name()) {}

    const char* what() const noexcept override { return "unspecified exception"; }
    // A derived class overrides this together with `what`. The codes below have the top bit set,
    // so they are negative when read as a signed 32-bit number.
    virtual std::uint32_t errorCode() const noexcept { return 0xFFFFFFFF; }

    std::uint32_t line() const noexcept { return line_; }
    const char* file() const noexcept { return file_; }

private:
    std::uint32_t line_;
    // Not owned. The text comes from `std::source_location` and has static storage duration, so
    // copies of the exception can share it.
    const char* file_;
};

class OutOfRange : public Exception {
public:
    // Each derived class needs its own default argument to pass on. Without it, the base would
    // record this constructor as the site.
    explicit OutOfRange(const Site& site = Site::current()) noexcept : Exception(site) {}
    const char* what() const noexcept override { return "Out of range"; }
    std::uint32_t errorCode() const noexcept override { return 0x8ABC7007; }
};

class InvalidArgument : public Exception {
public:
    explicit InvalidArgument(const Site& site = Site::current()) noexcept : Exception(site) {}
    const char* what() const noexcept override { return "Invalid argument(s)"; }
    std::uint32_t errorCode() const noexcept override { return 0x8ABC700F; }
};

class BufferOverflow : public Exception {
public:
    explicit BufferOverflow(const Site& site = Site::current()) noexcept : Exception(site) {}
    const char* what() const noexcept override { return "Buffer overflowed"; }
    std::uint32_t errorCode() const noexcept override { return 0x8ABC7017; }
};

class BadGuidString : public Exception {
public:
    explicit BadGuidString(const Site& site = Site::current()) noexcept : Exception(site) {}
    const char* what() const noexcept override { return "Badly formatted Guid string."; }
    std::uint32_t errorCode() const noexcept override { return 0x8ABC7032; }
};

}  // namespace qz::cpx::exception
