// The generator: TMtRandom follows its definition exactly (Mersenne Twister, multiply-and-shift
// with rejection, 53-bit reals), checked against an independent reimplementation over std::mt19937
// and against hand-computed values.
#include "RandomSource.h"
#include "ReferenceRandom.h"
#include "Round.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>

namespace wimmelfeld {
namespace {

using TReference = test::TReferenceRandom;

// The ranges run from 1 through the world's sizes to values around 2^31 and the maximum.
// 0x80000001 makes the rejection loop run often.
constexpr std::array<std::uint32_t, 11> Ranges{
    1u, 2u, 3u, 6u, 50u, 595u, 795u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu};

class MtRandomSeed : public ::testing::TestWithParam<std::uint32_t> {};

// Each range gets a fresh pair of generators, so a mismatch names one range and one draw.
TEST_P(MtRandomSeed, IntegerDrawsFollowTheDefinition) {
    for (std::uint32_t M : Ranges) {
        TMtRandom Random(GetParam());
        TReference Reference(GetParam());
        for (int I = 0; I < 3000; ++I) {
            const std::uint32_t Got = Random.Random(M);
            ASSERT_EQ(Got, Reference.Int(M)) << "range " << M << ", draw " << I;
            ASSERT_LT(Got, M);
        }
        // Both consumed the same engine numbers: the next draws still agree.
        ASSERT_EQ(Random.Random(0xFFFFFFFFu), Reference.Int(0xFFFFFFFFu)) << "range " << M;
        if (M == 0x80000001u) {
            // Agreement only shows that both reject alike if many draws were in fact rejected,
            // here more than 500 of 3000.
            EXPECT_GT(Reference.Rejections, 500) << "the rejection loop was not exercised";
        }
    }
}

// A real is drawn every third time between integer draws. A real consuming a different count of
// engine numbers would throw the following integers out of step.
TEST_P(MtRandomSeed, MixedDrawsFollowTheDefinition) {
    TMtRandom Random(GetParam());
    TReference Reference(GetParam());
    for (int I = 0; I < 20000; ++I) {
        if (I % 3 == 2) {
            const double Got = Random.Random();
            ASSERT_EQ(Got, Reference.Real()) << "draw " << I;
            ASSERT_GE(Got, 0.0);
            ASSERT_LT(Got, 1.0);
        } else {
            // The ranges cycle by index: I = 0 uses 1, and I = 3 uses 6.
            const std::uint32_t M = Ranges[std::size_t(I) % Ranges.size()];
            ASSERT_EQ(Random.Random(M), Reference.Int(M)) << "draw " << I << ", range " << M;
        }
    }
}

TEST_P(MtRandomSeed, ReseedingStartsTheSequenceAgain) {
    TMtRandom Fresh(GetParam());
    // A different seed plus ten draws means Seed must reset the whole state, not continue from it.
    TMtRandom Reseeded(GetParam() ^ 0x5A5A5A5Au);
    for (int I = 0; I < 10; ++I)
        Reseeded.Random(795);
    Reseeded.Seed(GetParam());
    for (int I = 0; I < 1000; ++I)
        ASSERT_EQ(Fresh.Random(795), Reseeded.Random(795));
}

// The seeds include both extremes and 5489, the one the hand-computed test uses.
INSTANTIATE_TEST_SUITE_P(Seeds, MtRandomSeed,
                         ::testing::Values(0u, 1u, 7u, 5489u, 123456789u, 0xFFFFFFFFu));

// The first two outputs of std::mt19937 with seed 5489 are 3499211612 and 581869302.
TEST(MtRandom, HandComputedFirstDraws) {
    {
        // 3499211612 x 6 = 20995269672 = 4 x 2^32 + 3815400488: no rejection, result 4.
        TMtRandom Random(5489);
        EXPECT_EQ(Random.Random(6), 4u);
    }
    {
        // 3499211612 >> 5 = 109350362, 581869302 >> 6 = 9091707.
        TMtRandom Random(5489);
        // The top 27 bits of the first output and the top 26 of the second form 53 bits: a x 2^26
        // + b over 2^53.
        EXPECT_EQ(Random.Random(), (109350362.0 * 67108864.0 + 9091707.0) / 9007199254740992.0);
    }
    {
        TMtRandom Random(5489);
        // Range 1 always yields 0 but still consumes an output.
        EXPECT_EQ(Random.Random(1), 0u); // draws one number: the next is the second output
        EXPECT_EQ(Random.Random(0xFFFFFFFFu), std::uint32_t((581869302ull * 0xFFFFFFFFull) >> 32));
    }
}

TEST(MtRandom, RealDrawsLieInTheHalfOpenUnitInterval) {
    TMtRandom Random(42);
    double Low = 1, High = 0, Sum = 0;
    const int Count = 200000;
    for (int I = 0; I < Count; ++I) {
        const double U = Random.Random();
        ASSERT_GE(U, 0.0);
        ASSERT_LT(U, 1.0);
        Low = std::min(Low, U);
        High = std::max(High, U);
        Sum += U;
    }
    // The ends of the interval are reached, and the mean stays within 0.005 of 0.5.
    EXPECT_LT(Low, 1e-4);
    EXPECT_GT(High, 1 - 1e-4);
    EXPECT_NEAR(Sum / Count, 0.5, 0.005);
}

TEST(MtRandom, SmallRangesAreEvenlyHit) {
    TMtRandom Random(3);
    std::array<int, 6> Hits{};
    for (int I = 0; I < 60000; ++I)
        ++Hits[Random.Random(6)];
    for (int H : Hits)
        EXPECT_NEAR(H, 10000, 400);
}

// Round: to nearest, halves to the even neighbour.
TEST(Round, HalvesGoToTheEvenNeighbour) {
    // Values just below and just above a half, 2.4999999999999996 and 100.50000000000001, round
    // normally. Only exact halves go to the even neighbour.
    const std::array<std::pair<double, int>, 13> Cases{{{12.5, 12},
                                                        {400.5, 400},
                                                        {401.5, 402},
                                                        {0.5, 0},
                                                        {1.5, 2},
                                                        {2.5, 2},
                                                        {-0.5, 0},
                                                        {-1.5, -2},
                                                        {-2.5, -2},
                                                        {16.666666666666668, 17},
                                                        {2.4999999999999996, 2},
                                                        {100.50000000000001, 101},
                                                        {-7.2, -7}}};
    for (auto [Value, Expected] : Cases)
        EXPECT_EQ(Round(Value), Expected) << Value;
}

} // namespace
} // namespace wimmelfeld
