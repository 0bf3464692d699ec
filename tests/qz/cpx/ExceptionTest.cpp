#include <gmock/gmock.h>

#include "qz/cpx/Exception.h"
#include "qz/cpx/SafeInteger.h"

namespace qz::cpx {
namespace {

using namespace exception;

TEST(Exception, EachKindHasItsOwnTextAndCode) {
    const struct {
        const Exception& exception;
        const char* text;
        std::uint32_t code;
    } cases[] = {
        {Exception(), "unspecified exception", 0xFFFFFFFF},
        {OutOfRange(), "Out of range", 0x8ABC7007},
        {InvalidArgument(), "Invalid argument(s)", 0x8ABC700F},
        {BufferOverflow(), "Buffer overflowed", 0x8ABC7017},
        {BadGuidString(), "Badly formatted Guid string.", 0x8ABC7032},
    };
    for (const auto& expected : cases) {
        EXPECT_STREQ(expected.exception.what(), expected.text);
        EXPECT_EQ(expected.exception.errorCode(), expected.code);
        EXPECT_THAT(expected.exception.file(), testing::EndsWith("ExceptionTest.cpp"));
    }
    EXPECT_EQ(OutOfRange().line(), std::uint32_t{__LINE__});
}

TEST(SafeInteger, ReachesTheLargestValueAndRefusesToPassIt) {
    EXPECT_EQ(SafeInteger(65535).multiplyBy(65537).value(), 0xFFFFFFFF);
    EXPECT_EQ(SafeInteger(0xFFFFFFFE).add(1).value(), 0xFFFFFFFF);
    EXPECT_EQ(SafeInteger(0x7FFFFFFF).doubleValue().value(), 0xFFFFFFFE);
    EXPECT_EQ(numericCast(0xFFFFFFFF), 0xFFFFFFFF);

    EXPECT_THROW(SafeInteger::product(65536, 65536), OutOfRange);
    EXPECT_THROW(SafeInteger::sum(0xFFFFFFFF, 1), OutOfRange);
    EXPECT_THROW(SafeInteger(0x80000000).doubleValue(), OutOfRange);
    EXPECT_THROW(numericCast(0x100000000), OutOfRange);
}

}  // namespace
}  // namespace qz::cpx
