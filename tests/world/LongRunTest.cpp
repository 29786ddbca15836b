// The world against the reference model (ReferenceModel.h) over a long run: a thousand
// generations, compared digest by digest every 10 000 ticks. The tick-by-tick comparison in
// ReferenceModelTest.cpp covers the first few thousand ticks; this one reaches the genes and
// crowds that only evolution produces, and every lottery, death and division on the way.
#include "Digest.h"
#include "ReferenceModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace wimmelfeld {
namespace {

using test::PictureDigest;
using test::TableDigest;
using test::TModel;

// The sanitizer build (Debug, AddressSanitizer and UndefinedBehaviorSanitizer, defined by
// tests/world/CMakeLists.txt) runs the model some fifty times slower; there the run is cut to
// a twentieth, 50 000 ticks and five comparisons, so that both seeds take under a minute
// in CI. The Release build runs it in full.
#ifdef WIMMELFELD_SANITIZED
constexpr int LongRunTicks = 50'000;
#else
constexpr int LongRunTicks = 1'000'000;
#endif
constexpr int CompareEvery = 10'000;

class LongRun : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(LongRun, AgreesWithTheModelEveryTenThousandTicks) {
    TWorld World(GetParam());
    TModel Model(GetParam());
    World.NewWorld();
    Model.NewWorld();
    ASSERT_EQ(TableDigest(World), TableDigest(Model)) << "after the new world";
    ASSERT_EQ(PictureDigest(World.Picture), PictureDigest(Model)) << "after the new world";
    int Compared = 0, Most = 0;
    for (int Tick = 1; Tick <= LongRunTicks; ++Tick) {
        World.StepWorld();
        Model.Step();
        Most = std::max(Most, World.CountBeasts());
        if (Tick % CompareEvery == 0) {
            ASSERT_EQ(World.CountBeasts(), int(Model.Living.size())) << "tick " << Tick;
            ASSERT_EQ(TableDigest(World), TableDigest(Model)) << "tick " << Tick;
            ASSERT_EQ(PictureDigest(World.Picture), PictureDigest(Model)) << "tick " << Tick;
            ++Compared;
        }
    }
    EXPECT_EQ(Compared, LongRunTicks / CompareEvery);
    // The run stayed alive and went through many generations: the digests compared beasts,
    // not an empty table.
    ASSERT_GT(World.CountBeasts(), 0);
    EXPECT_GT(World.Beasts[1].Generation, LongRunTicks / 10'000);
    EXPECT_GT(Most, 30);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongRun, ::testing::Values(123456789u, 7u));

} // namespace
} // namespace wimmelfeld
