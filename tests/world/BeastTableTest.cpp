// The beast table, seeding, counting, removing, and the population callback.
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Place;
using test::Populations;
using test::TScriptedRandom;

// Builds the record an unused table slot is expected to hold: every field zero and all genes zero,
// except Direction, which is 1.
TBeast EmptySlot() {
    TBeast B;
    B.Alive = 0;
    B.X = B.Y = B.OldX = B.OldY = 0;
    B.Direction = 1;
    B.Age = B.Generation = B.Energy = 0;
    B.Genes = test::Genes(0, 0, 0, 0, 0, 0);
    return B;
}

// A beast whose every field differs from every other beast's made this way.
TBeast Marked(int N) {
    // Every field is a different multiple of N, so two marked beasts never compare equal and a
    // beast moved to the wrong slot is caught; 1 + N % 6 keeps the heading within 1..6.
    TBeast B = Beast(10 * N, 5 * N, 1 + N % 6, 100 + N, 7 * N,
                     test::Genes(N, -N, 2 * N, -2 * N, 3 * N, -3 * N));
    B.OldX = 10 * N - 2;
    B.OldY = 5 * N - 1;
    B.Generation = N;
    return B;
}

TEST(BeastTable, EmptySlotIsACleanRecordInATableOf300) {
    // A value-initialized TBeast must equal EmptySlot, so the default heading is 1 and not 0.
    EXPECT_EQ(TBeast{}, EmptySlot());
    EXPECT_EQ(MaxBeasts, 300);
}

TEST(BeastTable, ClearBeastsEmptiesAllThreeHundredSlots) {
    TWorld World;
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        World.Beasts[Slot] = Marked(Slot);
    World.Beasts[17].Direction = 6;
    World.ClearBeasts();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        ASSERT_EQ(World.Beasts[Slot], EmptySlot()) << "slot " << Slot;
    EXPECT_EQ(World.CountBeasts(), 0);
}

TEST(BeastTable, SeedBeastsDrawsXThenYThenHeadingForEachSlot) {
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    // Slot s draws X = s, Y = 2s, heading s mod 6; slot 20 draws 39 and 0 for its garden place.
    for (int Slot = 1; Slot <= 19; ++Slot)
        Script.Then({double(Slot), double(2 * Slot), double(Slot % 6)});
    // Slot 20 draws X 39 and Y 0, so it lands at (80 + 39, 80 + 0) = (119, 80), and heading 5 + 1
    // = 6.
    Script.Then({39, 0, 5});
    World.ClearBeasts();
    World.SeedBeasts();

    // Ranges records the bound passed to each draw, in call order. Slots 1..19 ask for 795, 595
    // and 6, so 5 is added to get 5..799 and 5..599, and 1 is added to get a heading of 1..6. Slot
    // 20 asks for 40 twice, placing it at 80..119 on both axes.
    std::vector<std::uint32_t> Expected;
    for (int Slot = 1; Slot <= 19; ++Slot)
        Expected.insert(Expected.end(), {795, 595, 6});
    Expected.insert(Expected.end(), {40, 40, 6});
    EXPECT_EQ(Script.Ranges, Expected);
    // Nothing is left in the script, so seeding made exactly 60 draws and read none beyond them.
    EXPECT_EQ(Script.Left(), 0u);

    for (int Slot = 1; Slot <= 19; ++Slot) {
        TBeast B = Beast(Slot + 5, 2 * Slot + 5, Slot % 6 + 1, 200, 0);
        EXPECT_EQ(World.Beasts[Slot], B) << "slot " << Slot;
    }
    EXPECT_EQ(World.Beasts[20], Beast(119, 80, 6, 200, 0));
    // Slot 21 is untouched, so seeding fills slots 1..20 and no more.
    EXPECT_EQ(World.Beasts[21], EmptySlot());
    EXPECT_TRUE(World.Events().empty()); // seeding is no death nor division
}

TEST(BeastTable, SeedBeastsReachesTheEndsOfItsRanges) {
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    Script.Then({0, 0, 0});     // slot 1: (5, 5), heading 1
    // The top draw is one less than the bound: 794 + 5 = 799 and 594 + 5 = 599.
    Script.Then({794, 594, 5}); // slot 2: (799, 599), heading 6
    for (int Slot = 3; Slot <= 19; ++Slot)
        Script.Then({100, 100, 2});
    Script.Then({0, 39, 3}); // slot 20: (80, 119), heading 4
    World.ClearBeasts();
    World.SeedBeasts();
    EXPECT_EQ(World.Beasts[1], Beast(5, 5, 1));
    EXPECT_EQ(World.Beasts[2], Beast(799, 599, 6));
    EXPECT_EQ(World.Beasts[3], Beast(105, 105, 3));
    EXPECT_EQ(World.Beasts[20], Beast(80, 119, 4));
}

class SeedBeastsSeed : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SeedBeastsSeed, GivesTwentyFreshBeastsAndOneInTheGarden) {
    // Each world draws from its own generator built from the seed, so these checks hold whatever
    // sequence the seed gives.
    TWorld World(GetParam());
    World.ClearBeasts();
    World.SeedBeasts();
    EXPECT_EQ(World.CountBeasts(), 20);
    for (int Slot = 1; Slot <= 20; ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        SCOPED_TRACE(::testing::Message() << "slot " << Slot);
        EXPECT_EQ(B.Alive, 1);
        EXPECT_EQ(B.Energy, 200);
        EXPECT_EQ(B.Age, 0);
        EXPECT_EQ(B.Generation, 1);
        EXPECT_EQ(B.Genes, test::Genes(0, 0, 0, 0, 0, 0));
        // A fresh beast's previous position equals its current one.
        EXPECT_EQ(B.OldX, B.X);
        EXPECT_EQ(B.OldY, B.Y);
        EXPECT_GE(B.Direction, 1);
        EXPECT_LE(B.Direction, 6);
        const int Low = Slot == 20 ? 80 : 5;
        EXPECT_GE(B.X, Low);
        EXPECT_LE(B.X, Slot == 20 ? 119 : 799);
        EXPECT_GE(B.Y, Low);
        EXPECT_LE(B.Y, Slot == 20 ? 119 : 599);
    }
    for (int Slot = 21; Slot <= MaxBeasts; ++Slot)
        ASSERT_EQ(World.Beasts[Slot], EmptySlot()) << "slot " << Slot;
}

// The seeds include 0 and the largest 32-bit value, the two ends of the seed type.
INSTANTIATE_TEST_SUITE_P(Seeds, SeedBeastsSeed, ::testing::Values(0u, 7u, 42u, 4294967295u));

TEST(BeastTable, SeedingCoversTheWholeRangeOverManySeeds) {
    // The starting minima of 1000 and maxima of 0 lie outside every valid coordinate, so the first
    // seeded beast replaces them.
    int MinX = 1000, MaxX = 0, MinY = 1000, MaxY = 0, GardenMin = 1000, GardenMax = 0;
    // 400 worlds of 19 beasts give 7600 draws per axis, enough to expect every end of the range to
    // be reached. The garden beast's X and Y are pooled, because both use 80..119.
    for (std::uint32_t Seed = 0; Seed < 400; ++Seed) {
        TWorld World(Seed);
        World.ClearBeasts();
        World.SeedBeasts();
        for (int Slot = 1; Slot <= 19; ++Slot) {
            MinX = std::min(MinX, World.Beasts[Slot].X);
            MaxX = std::max(MaxX, World.Beasts[Slot].X);
            MinY = std::min(MinY, World.Beasts[Slot].Y);
            MaxY = std::max(MaxY, World.Beasts[Slot].Y);
        }
        for (int V : {World.Beasts[20].X, World.Beasts[20].Y}) {
            GardenMin = std::min(GardenMin, V);
            GardenMax = std::max(GardenMax, V);
        }
    }
    EXPECT_EQ(MinX, 5);
    EXPECT_EQ(MaxX, 799);
    EXPECT_EQ(MinY, 5);
    EXPECT_EQ(MaxY, 599);
    EXPECT_EQ(GardenMin, 80);
    EXPECT_EQ(GardenMax, 119);
}

TEST(BeastTable, CountBeastsCountsUpToTheFirstEmptySlot) {
    TWorld World;
    EXPECT_EQ(World.CountBeasts(), 0);
    for (int Slot = 1; Slot <= 5; ++Slot)
        World.Beasts[Slot] = Marked(Slot);
    EXPECT_EQ(World.CountBeasts(), 5);
    // Slot 6 is empty, so the count stops at 5 and slot 7 is never reached.
    World.Beasts[7] = Marked(7); // behind a gap: not counted
    EXPECT_EQ(World.CountBeasts(), 5);
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        World.Beasts[Slot] = Marked(Slot);
    // With no empty slot, the walk has to end at MaxBeasts rather than read past the table.
    EXPECT_EQ(World.CountBeasts(), 300); // and the walk stops after slot 300
}

class RemoveFromFive : public ::testing::TestWithParam<int> {};

TEST_P(RemoveFromFive, LaterBeastsMoveDownAndTheLastSlotEmpties) {
    const int Removed = GetParam();
    TWorld World;
    for (int Slot = 1; Slot <= 5; ++Slot)
        World.Beasts[Slot] = Marked(Slot);
    // Removing slot r copies slots r+1..5 down one place and empties slot 5. For r = 3, slots 1
    // and 2 keep Marked(1) and Marked(2), and slots 3 and 4 get Marked(4) and Marked(5).
    World.KillBeast(Removed);

    for (int Slot = 1; Slot < Removed; ++Slot)
        EXPECT_EQ(World.Beasts[Slot], Marked(Slot)) << "slot " << Slot;
    for (int Slot = Removed; Slot <= 4; ++Slot)
        EXPECT_EQ(World.Beasts[Slot], Marked(Slot + 1)) << "slot " << Slot;
    EXPECT_EQ(World.Beasts[5], EmptySlot());
    EXPECT_EQ(World.CountBeasts(), 4);
    // Removal reports the population once, with the count after removal: 5 - 1 = 4.
    EXPECT_EQ(Populations(World), std::vector<int>{4});
}

// Slot 3 has beasts on both sides, which stay before it and move down after it; the first
// and the last slot are the ends.
INSTANTIATE_TEST_SUITE_P(Slots, RemoveFromFive, ::testing::Values(3, 1, 5));

TEST(BeastTable, RemovingTheOnlyBeastLeavesAnEmptyTable) {
    TWorld World;
    World.Beasts[1] = Marked(1);
    World.KillBeast(1);
    EXPECT_EQ(World.Beasts[1], EmptySlot());
    EXPECT_EQ(World.CountBeasts(), 0);
    // Even an empty result is reported, as a population of 0.
    EXPECT_EQ(Populations(World), std::vector<int>{0});
}

TEST(BeastTable, RemovingFromAFullTableEmptiesSlot300) {
    TWorld World;
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        World.Beasts[Slot] = Marked(Slot);
    // With all 300 slots used, 299 beasts shift down and the top slot is cleared.
    World.KillBeast(1);
    EXPECT_EQ(World.Beasts[1], Marked(2));
    EXPECT_EQ(World.Beasts[299], Marked(300));
    EXPECT_EQ(World.Beasts[300], EmptySlot());
    EXPECT_EQ(World.CountBeasts(), 299);
}

TEST(BeastTable, KillBeastWipesTheSquareWhereTheBeastWasLastDrawn) {
    TWorld World;
    // Beast(50, 50, 1) gives old and current position (50, 50). The current position is then
    // moved, so the two differ, as they do after a step that has not been redrawn yet.
    TBeast Dying = Beast(50, 50, 1);
    Dying.X = 52; // moved this tick, not drawn there yet
    Dying.Y = 51;
    World.Beasts[1] = Beast(300, 300, 1);
    World.Beasts[2] = Dying;
    MarkSquare(World.Picture, 300, 300, BeastColor);
    MarkSquare(World.Picture, 50, 50, BeastColor);
    World.Picture.SetPixel(52, 51, FoodColor);

    World.KillBeast(2);

    EXPECT_TRUE(test::SquareIs(World.Picture, 50, 50, FieldColor));
    EXPECT_EQ(World.Picture.Pixel(52, 51), FoodColor); // the new place is not touched
    EXPECT_TRUE(test::SquareIs(World.Picture, 300, 300, BeastColor));
    // Only the survivor's square at (300, 300) stays beast-coloured. Its four pixels are the whole
    // count, so the dying beast's square left none behind.
    EXPECT_EQ(test::CountPixels(World.Picture, BeastColor), 4);
}

} // namespace
} // namespace wimmelfeld
