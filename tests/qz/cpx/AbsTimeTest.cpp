#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "qz/cpx/AbsTime.h"

namespace qz::cpx {
namespace {

constexpr std::uint64_t kHalf = 0x8000000000000000;
constexpr AbsTime kStartOf1970{0, 2082844800};
constexpr TimeUnit kSecond{919263177};

TEST(AbsTime, FromDoubleIsExactAndSaturates) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr AbsTime kMax{0xFFFFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF};
    constexpr AbsTime kMin{0, -0x7FFFFFFFFFFFFFFF - 1};
    const std::pair<double, AbsTime> cases[] = {
        {1.5, {kHalf, 1}},   {-0.5, {kHalf, -1}}, {0.1, {0x1999999999999A00, 0}},
        {0x1.8p-64, {1, 0}}, {-0x1p-65, {}},      {0x1p62, {0, 0x4000000000000000}},
        {0x1p63, kMax},      {-1e300, kMin},      {kInfinity, kMax},
        {-kInfinity, kMin},  {kNan, kMax},        {-kNan, kMin},
    };
    for (const auto& [value, time] : cases) EXPECT_EQ(AbsTime::fromDouble(value), time) << value;
}

TEST(AbsTime, FromWordsTakesTheLowWordFirst) {
    EXPECT_EQ(AbsTime::fromWords(1, 2, 3, 4), (AbsTime{0x200000001, 0x400000003}));
}

TEST(AbsTime, RoundsByEachMode) {
    const struct {
        double value;
        std::int64_t byMode[4];
    } cases[] = {
        {2.0, {2, 2, 2, 2}},      {2.1, {2, 2, 3, 2}},      {2.5, {2, 2, 3, 2}},
        {3.5, {4, 3, 4, 3}},      {-2.1, {-2, -2, -2, -3}}, {-2.5, {-2, -2, -2, -3}},
        {-2.6, {-3, -2, -2, -3}}, {-3.5, {-4, -3, -3, -4}}, {-0.4, {0, 0, 0, -1}},
    };
    for (const auto& [value, byMode] : cases) {
        for (std::uint32_t mode = 1; mode <= 4; ++mode) {
            AbsTime time = AbsTime::fromDouble(value);
            std::int32_t status = 0;
            AbsTime::roundAndCheck(Rounding{mode}, {0, 4}, {0, -4}, time, status);
            EXPECT_EQ(time, (AbsTime{0, byMode[mode - 1]})) << value << " in mode " << mode;
            EXPECT_EQ(status, 0) << value << " in mode " << mode;
        }
    }
}

TEST(AbsTime, ARoundedValueOutsideItsLimitsIsKeptAndReported) {
    for (const std::int64_t outside : {-5, 5}) {
        AbsTime time{0, outside};
        std::int32_t status = 0;
        AbsTime::roundAndCheck(Rounding{1}, {0, 4}, {0, -4}, time, status);
        EXPECT_EQ(status, -50175);
        EXPECT_EQ(time.seconds, outside);
    }

    AbsTime time = kMaxTime;
    std::int32_t status = 0;
    AbsTime::roundAndCheck(Rounding{3}, kMaxTime, kMinTime, time, status);
    EXPECT_EQ(status, -50175);
}

TEST(AbsTime, ReportsAnOverflowThatKeepsTheSign) {
    // A thousand times 2^61 is a multiple of 2^64.
    AbsTime time{0, 0x2000000000000001};
    std::int32_t status = 0;
    AbsTime::scaleByUnit(ScaleDirection{2}, TimeUnit{919263174}, time, status);
    EXPECT_EQ(time, (AbsTime{0, 1000}));
    EXPECT_EQ(status, -50175);
}

TEST(AbsTime, CountsFromEachEpoch) {
    std::int32_t status = 0;
    EXPECT_EQ(AbsTime::toEpochCount(kStartOf1970, Epoch{1970}, kSecond, Rounding{1}, status), 0);
    EXPECT_EQ(AbsTime::toEpochCount(kStartOf1970, Epoch{1601}, TimeUnit{919263170}, Rounding{1}, status),
              116444736000000000);
    EXPECT_EQ(AbsTime::toEpochCount(kStartOf1970, Epoch{1}, TimeUnit{919263183}, Rounding{1}, status),
              719162);
    EXPECT_EQ(status, 0);
}

TEST(AbsTime, AnErrorReplacesAWarningButNoEarlierError) {
    const struct {
        AbsTime time;
        Epoch epoch;
        TimeUnit unit;
        Rounding mode;
        std::int32_t error;
    } cases[] = {
        {kStartOf1970, Epoch{2000}, kSecond, Rounding{1}, -50003},
        {kStartOf1970, Epoch{1970}, TimeUnit{919263160}, Rounding{1}, -50003},
        {kStartOf1970, Epoch{1970}, kSecond, Rounding{0}, -50003},
        {kStartOf1970, Epoch{1970}, kSecond, Rounding{5}, -50003},
        {kMaxTime, Epoch{1601}, kSecond, Rounding{5}, -50175},
        {kMinTime, Epoch{1970}, kSecond, Rounding{1}, -50175},
    };
    for (const auto& [time, epoch, unit, mode, error] : cases) {
        for (const std::int32_t before : {0, 7, -7}) {
            std::int32_t status = before;
            AbsTime::toEpochCount(time, epoch, unit, mode, status);
            EXPECT_EQ(status, before < 0 ? before : error);
        }
    }
}

TEST(AbsTime, ConvertsToAndFromUnixTime) {
    const AbsTime time = AbsTime::fromSeconds(kStartOf1970, 10.75);
    EXPECT_EQ(AbsTime::toUnixTime64(time, true), 11);
    EXPECT_EQ(AbsTime::toUnixTime64(time, false), 10);
    EXPECT_EQ(AbsTime::toUnixSeconds(time), 11);

    const AbsTime startOf2100 = AbsTime::fromUnixTime64(4102444800);
    EXPECT_EQ(startOf2100, (AbsTime{0, 6185289600}));
    EXPECT_EQ(AbsTime::toUnixSeconds(startOf2100), -192522496);
}

}  // namespace
}  // namespace qz::cpx
