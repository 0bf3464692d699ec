// What the acquisition expert makes of an error of the platform layer on its way to the framework. Within the
// module such an error arises only when a lock cannot be made, and that status has no HRESULT of its own; so
// the expert is asked directly, while the exception is in flight, as the bridge asks it.
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "morwen/QuentaSysExpert.h"
#include "qzerr/Exception.h"
#include "standin/rig/Rig.h"
#include "tests/expkit/task/Fakes.h"

namespace nQZMorwen100 {
namespace {

namespace rig = standin::rig;

struct Lab : rig::Scope {
    Lab() { rig::loadLab(); }
};

class Translation : public testing::Test {
protected:
    /// Throws `exception` and hands it to the expert, with somewhere to put the text when `text` is given.
    template <class Exception>
    HRESULT translate(const Exception& exception, std::wstring* text) {
        try {
            throw exception;
        } catch (...) {
            return expert_.translateException(text);
        }
    }

    static qzerr::Exception platformError(std::int32_t code) {
        qzerr::Status status;
        qzerr::setErrorCodeAndLocation(status, code, {"tFastMutex.cpp", 11});
        return qzerr::Exception(status);
    }

    const Lab lab_;
    expkit::test::FakeHandler framework_;
    QuentaSysExpert expert_{framework_};
};

TEST_F(Translation, APlatformErrorBecomesTheHResultAndTextOfItsDriverStatus) {
    const struct {
        std::int32_t code;
        std::uint32_t result;
        const wchar_t* text;
    } cases[] = {
        {-201003, 0x80040383, L"Quenta reports: The device cannot be reached. (-201003)"},
        {-200552, 0x8004037A, L"Quenta reports: The name holds a character that is not allowed. (-200552)"},
        {-201491, 0x00000001, L"Quenta reports: The operation failed. (-201491)"},
        {-50352, 0x80004005, L"Quenta reports: There is not enough memory. (-50352)"},
    };
    for (const auto& [code, result, text] : cases) {
        SCOPED_TRACE(code);
        std::wstring description = L"untouched";
        EXPECT_EQ(translate(platformError(code), &description), static_cast<HRESULT>(result));
        EXPECT_EQ(description, text);
        EXPECT_EQ(translate(platformError(code), nullptr), static_cast<HRESULT>(result));
    }
}

TEST_F(Translation, WhatIsNotADriverErrorIsLeftToTheBridge) {
    std::wstring description = L"untouched";
    EXPECT_THROW(translate(std::runtime_error("other"), &description), std::runtime_error);
    EXPECT_EQ(description, L"untouched");
}

}  // namespace
}  // namespace nQZMorwen100
