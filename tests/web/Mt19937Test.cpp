// The browser edition's Mersenne Twister against libstdc++'s std::mt19937: the same draws, and
// the same state text at every point of a refill, read back to draw on alike.
#include "Mt19937.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace wimmelfeld {
namespace {

template <typename T> std::string Text(const T& Engine) {
    std::ostringstream Out;
    Out << Engine;
    return Out.str();
}

class Mt19937Test : public testing::TestWithParam<int> {};

TEST_P(Mt19937Test, DrawsAndWritesAsLibstdcxx) {
    const int Draws = GetParam();
    for (const std::uint32_t Seed : {5489u, 7u, 123456789u}) {
        std::mt19937 Standard(Seed);
        TMt19937 Ours(Seed);
        for (int I = 0; I < Draws; ++I)
            ASSERT_EQ(Ours(), Standard()) << "draw " << I << " of seed " << Seed;
        ASSERT_EQ(Text(Ours), Text(Standard)) << "after " << Draws << " draws of seed " << Seed;

        std::istringstream In(Text(Standard));
        TMt19937 Read(1);
        In >> Read;
        ASSERT_FALSE(In.fail());
        for (int I = 0; I < 1000; ++I)
            ASSERT_EQ(Read(), Standard());
    }
}

// Before the first refill, at its edges and a few refills on.
INSTANTIATE_TEST_SUITE_P(Draws, Mt19937Test,
                         testing::Values(0, 1, 396, 623, 624, 625, 1248, 10007));

TEST(Mt19937, RefusesAnIndexPastTheWordsAndKeepsItsState) {
    TMt19937 Engine(3);
    const std::string Before = Text(Engine);
    std::string Bad = Before.substr(0, Before.rfind(' ')) + " 625";
    std::istringstream In(Bad);
    In >> Engine;
    EXPECT_TRUE(In.fail());
    EXPECT_EQ(Text(Engine), Before);
    std::istringstream Short("1 2 3");
    Short >> Engine;
    EXPECT_TRUE(Short.fail());
    EXPECT_EQ(Text(Engine), Before);
}

} // namespace
} // namespace wimmelfeld
