#include <new>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "expkit/com/Barrier.h"
#include "expkit/com/HResultException.h"
#include "tests/expkit/Raises.h"

namespace expkit {
namespace {

template <class Thrown>
HRESULT resultOf(const Thrown& thrown) {
    return barrier([&]() -> HRESULT { throw thrown; });
}

TEST(HResultException, EachKindReachesTheBoundaryAsItsOwnResult) {
    EXPECT_EQ(resultOf(NotImplException()), hr(0x80004001));
    EXPECT_EQ(resultOf(FailException()), hr(0x80004005));
    EXPECT_EQ(resultOf(UnexpectedException()), hr(0x8000FFFF));
    EXPECT_EQ(resultOf(InvalidArgException()), hr(0x80070057));
    EXPECT_EQ(resultOf(PropNotExistException()), hr(0x80040371));
    EXPECT_EQ(resultOf(ItemNotExistException()), hr(0x80040375));
    EXPECT_EQ(resultOf(InvalidModeException()), hr(0x80040376));
    EXPECT_EQ(resultOf(RefreshPendingException()), hr(0x80040377));
    EXPECT_EQ(resultOf(UriUnauthorizedException()), hr(0x8004037D));
    EXPECT_EQ(resultOf(NameHasDependenciesException()), hr(0x8004037E));
    EXPECT_EQ(resultOf(ValidationValueException()), hr(0x8004037F));
    EXPECT_EQ(resultOf(ItemSimulatedException()), hr(0x80040384));
    EXPECT_EQ(resultOf(ItemPresentNoDeleteException()), hr(0x8004038F));
}

TEST(Barrier, ClassifiesWhateverElseIsThrown) {
    EXPECT_EQ(resultOf(std::bad_alloc()), hr(0x8007000E));
    EXPECT_EQ(resultOf(std::runtime_error("other")), hr(0x80004005));
    EXPECT_EQ(resultOf(hr(0x80070005)), hr(0x80070005));
    EXPECT_EQ(resultOf(1.5), hr(0x80004005));
}

TEST(HResultException, ACopyKeepsTheSiteAndTheDescriptionInUtf8) {
    std::optional<ItemNotExistException> original(std::in_place, RaiseSite{"Source", 47},
                                                  L"Ger\u00E4t \u8A2D");
    const ItemNotExistException copy = *original;
    original.reset();
    EXPECT_THAT([&] { throw copy; }, Raises(0x80040375, "Source", 47, "Ger\xC3\xA4t \xE8\xA8\xAD"));
}

TEST(HResultException, WithoutASiteItRecordsWhereItWasRaised) {
    const char* const here = "tests/expkit/com/HResultExceptionTest.cpp";
    EXPECT_THAT([] { throw FailException(); }, Raises(0x80004005, here, __LINE__));
    EXPECT_THAT([] { throwIfFailed(E_ABORT); }, Raises(0x80004004, here, __LINE__));
    EXPECT_NO_THROW(throwIfFailed(S_FALSE));
}

}  // namespace
}  // namespace expkit
