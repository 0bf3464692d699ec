// Checks the arithmetic of AbsTime against a computation that shares nothing with it: bit by bit, on signs
// and magnitudes, and wide enough never to overflow.
#include <bitset>
#include <random>

#include <gtest/gtest.h>

#include "qz/cpx/AbsTime.h"

namespace qz::cpx {
namespace {

/// A two's-complement number of 2^-64 s.
using Wide = std::bitset<256>;

Wide sum(Wide a, Wide b) {
    while (b.any()) {
        const Wide carry = (a & b) << 1;
        a ^= b;
        b = carry;
    }
    return a;
}

bool isNegative(const Wide& value) {
    return value[value.size() - 1];
}

Wide negatedIf(bool negate, const Wide& value) {
    return negate ? sum(~value, 1) : value;
}

Wide product(const Wide& value, std::uint64_t factor) {
    Wide result;
    for (std::size_t bit = 0; bit < 64; ++bit) {
        if (factor >> bit & 1) result = sum(result, value << bit);
    }
    return result;
}

Wide quotient(const Wide& value, std::uint64_t divisor) {
    const Wide dividend = negatedIf(isNegative(value), value);
    Wide result;
    std::uint64_t remainder = 0;
    for (std::size_t bit = dividend.size(); bit-- > 0;) {
        remainder = 2 * remainder + dividend[bit];
        result[bit] = remainder >= divisor;
        if (result[bit]) remainder -= divisor;
    }
    return negatedIf(isNegative(value), result);
}

Wide rounded(const Wide& value, std::uint32_t mode) {
    const bool negative = isNegative(value);
    const Wide magnitude = negatedIf(negative, value);
    const Wide whole = magnitude >> 64;
    const bool half = magnitude[63];
    const bool more = (magnitude << (256 - 63)).any();
    const bool awayFromZero[] = {half && (more || whole[0]), false, (half || more) && !negative,
                                 (half || more) && negative};
    return negatedIf(negative, sum(whole, awayFromZero[mode - 1]) << 64);
}

Wide widen(AbsTime time, bool isSigned = true) {
    const Wide fill = isSigned && time.seconds < 0 ? ~Wide() << 128 : Wide();
    return fill | Wide(static_cast<std::uint64_t>(time.seconds)) << 64 | Wide(time.fraction);
}

AbsTime narrow(const Wide& value) {
    const Wide word(UINT64_MAX);
    return {(value & word).to_ullong(), static_cast<std::int64_t>((value >> 64 & word).to_ullong())};
}

std::int32_t statusFor(const Wide& exact) {
    return widen(narrow(exact)) == exact ? 0 : -50175;
}

class AbsTimeRandom : public testing::Test {
protected:
    static constexpr int kRounds = 2000;

    /// Of any magnitude, and often with a word at which carries, ties and overflows happen.
    AbsTime anyTime() { return {anyWord(), static_cast<std::int64_t>(anyWord())}; }

private:
    std::uint64_t anyWord() {
        constexpr std::uint64_t kEdges[] = {0, 0x7FFFFFFFFFFFFFFF, 0x8000000000000000, 0xFFFFFFFFFFFFFFFF};
        if (random_() % 4 == 0) return kEdges[random_() % 4];
        const std::uint64_t shift = random_() % 64;
        const std::uint64_t magnitude = random_() >> shift;
        return random_() % 2 == 0 ? magnitude : ~magnitude;
    }

    std::mt19937_64 random_{1904};
};

TEST_F(AbsTimeRandom, AddsNegatesAndShifts) {
    for (int round = 0; round < kRounds; ++round) {
        const AbsTime a = anyTime();
        const AbsTime b = anyTime();
        ASSERT_EQ(AbsTime::add(a, b), narrow(sum(widen(a), widen(b))));

        AbsTime negated = a;
        AbsTime::negate(negated);
        ASSERT_EQ(negated, narrow(negatedIf(true, widen(a))));

        const int count = round % 140;
        const auto bits = static_cast<std::size_t>(count);
        ASSERT_EQ(shift128(a, -count, true), narrow(widen(a) << bits));
        ASSERT_EQ(shift128(a, count, false), narrow(widen(a, false) >> bits));
        ASSERT_EQ(shift128(a, count, true), narrow(a.seconds < 0 ? ~(~widen(a) >> bits) : widen(a) >> bits));
    }
}

TEST_F(AbsTimeRandom, ScalesByEveryUnitAndReportsEveryOverflow) {
    const struct {
        std::uint32_t code;
        std::uint64_t scale;
        std::uint32_t multiplyingDirection;
    } units[] = {
        {919263159, 1000000000000000000, 2},
        {919263162, 1000000000000000, 2},
        {919263165, 1000000000000, 2},
        {919263168, 1000000000, 2},
        {919263170, 10000000, 2},
        {919263171, 1000000, 2},
        {919263174, 1000, 2},
        {919263177, 1, 2},
        {919263179, 60, 1},
        {919263181, 3600, 1},
        {919263183, 86400, 1},
    };
    for (int round = 0; round < kRounds; ++round) {
        const auto [code, scale, multiplyingDirection] = units[round % std::ssize(units)];
        for (const std::uint32_t direction : {1U, 2U}) {
            AbsTime time = anyTime();
            const Wide exact = (direction == multiplyingDirection ? product : quotient)(widen(time), scale);

            std::int32_t status = 0;
            AbsTime::scaleByUnit(ScaleDirection{direction}, TimeUnit{code}, time, status);
            ASSERT_EQ(time, narrow(exact)) << "round " << round;
            ASSERT_EQ(status, statusFor(exact)) << "round " << round;
        }
    }
}

TEST_F(AbsTimeRandom, RoundsInEveryMode) {
    for (int round = 0; round < kRounds; ++round) {
        for (std::uint32_t mode = 1; mode <= 4; ++mode) {
            AbsTime time = anyTime();
            const Wide exact = rounded(widen(time), mode);

            std::int32_t status = 0;
            AbsTime::roundAndCheck(Rounding{mode}, kMaxTime, kMinTime, time, status);
            ASSERT_EQ(time, narrow(exact)) << "round " << round;
            ASSERT_EQ(status, statusFor(exact)) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace qz::cpx
