// The random source's state as text: the standard library's form, and back exactly.
#include "RandomSource.h"
#include "World.h"

#include <gtest/gtest.h>

#include <sstream>

namespace wimmelfeld::test {
namespace {

class RandomState : public testing::TestWithParam<int> {};

// The text is std::mt19937's after the same draws, and a generator set from it draws on alike.
TEST_P(RandomState, IsTheStandardFormAndRestoresTheDraws) {
    TMtRandom Source(77);
    std::mt19937 Standard(77);
    for (int I = 0; I < GetParam(); ++I) {
        Source.Random(1u << 31); // a power of two: one engine draw, no rejection
        Standard();
    }
    std::ostringstream Text;
    Text << Standard;
    EXPECT_EQ(Source.State(), Text.str());
    TMtRandom Copy(1);
    ASSERT_TRUE(Copy.SetState(Source.State()));
    for (int I = 0; I < 2000; ++I)
        ASSERT_EQ(Copy.Random(795), Source.Random(795)) << "draw " << I;
}

INSTANTIATE_TEST_SUITE_P(Draws, RandomState, testing::Values(0, 1, 623, 624, 625, 5000));

// A refused text leaves the generator as it was.
TEST(RandomState, RefusalChangesNothing) {
    TMtRandom Source(9);
    const std::string Before = Source.State();
    EXPECT_FALSE(Source.SetState(Before.substr(0, Before.rfind(' ')) + " 625"));
    EXPECT_FALSE(Source.SetState("1 2 3"));
    EXPECT_EQ(Source.State(), Before);
}

// Setting the world's state makes its own generator the active source again.
TEST(RandomState, WorldTakesItsOwnGeneratorBack) {
    TWorld World(5);
    TMtRandom Other(6);
    World.UseRandomSource(Other);
    EXPECT_FALSE(World.SetRandomState("0"));
    EXPECT_EQ(&World.RandomSource(), &Other);
    TMtRandom Expected(123);
    ASSERT_TRUE(World.SetRandomState(Expected.State()));
    EXPECT_NE(&World.RandomSource(), &Other);
    EXPECT_EQ(World.RandomSource().Random(1000), Expected.Random(1000));
}

} // namespace
} // namespace wimmelfeld::test
