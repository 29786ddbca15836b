// The tick, its order effects, division and death; the mended faults (a division on a
// full table, extreme genes over a run).
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::CountPixels;
using test::DivisionRanges;
using test::Genes;
using test::Join;
using test::Place;
using test::Populations;
using test::RainRanges;
using test::ScriptQuietRain;
using test::SquareIs;
using test::TRecordingRandom;
using test::TScriptedRandom;
using test::ZeroGenesDraw;

constexpr double Straight = ZeroGenesDraw(6); // turn 6: keep the heading (six genes of 0)

struct TTickWorld : ::testing::Test {
    TTickWorld() { World.UseRandomSource(Script); }
    TWorld World;
    TScriptedRandom Script;
};

using Tick = TTickWorld;

TEST_F(Tick, DrawsTheShowerFirstThenOneTurnPerBeastInSlotOrder) {
    // Three lotteries of different length show which beast drew when.
    Place(World, {Beast(200, 300, 1, 200, 0, Genes(1, 1, 0, 0, 0, 0)),    // 98 entries
                  Beast(300, 300, 1, 200, 0, Genes(5, 0, 0, 0, 0, 0)),    // 101
                  Beast(400, 300, 1, 200, 0, Genes(-1, 0, 0, 0, 0, 0))}); // 99
    World.StepWorld();
    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {98, 101, 99}}));
    for (int Slot = 1; Slot <= 3; ++Slot)
        EXPECT_EQ(World.Beasts[Slot].Age, 1);
    EXPECT_TRUE(Populations(World).empty());
}

TEST_F(Tick, ASeededBeastWithoutFoodStarvesOnItsTwoHundredthTick) {
    // Unscripted draws are 0: the showers fall on (1, 1) and (100, 100), and turn 1 each tick
    // walks the beast round a small hexagon far from both.
    Place(World, {Beast(400, 300, 1)});
    for (int T = 1; T <= 199; ++T) {
        World.StepWorld();
        ASSERT_TRUE(World.Events().empty()) << "tick " << T;
    }
    const TBeast& B = World.Beasts[1];
    EXPECT_EQ(World.CountBeasts(), 1);
    EXPECT_EQ(B.Energy, 1);
    EXPECT_EQ(B.Age, 199);
    EXPECT_TRUE(SquareIs(World.Picture, B.X, B.Y, BeastColor));
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 4);

    World.StepWorld();
    EXPECT_EQ(World.CountBeasts(), 0);
    EXPECT_EQ(World.Beasts[1], TBeast{});
    EXPECT_EQ(Populations(World), std::vector<int>{0});
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 0); // gone from the picture at once
    // 200 ticks: 200 showers and 200 turns, no division.
    EXPECT_EQ(Script.Ranges.size(), 200u * 13u);
}

struct TEnergyCase {
    int Energy;
    bool Food;
    int After;
};

class EnergyBooking : public ::testing::TestWithParam<TEnergyCase> {};

TEST_P(EnergyBooking, FoodGivesFortyAStepCostsOneAndTheCapIs1500) {
    const TEnergyCase C = GetParam();
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    Place(World, {Beast(400, 300, 1, C.Energy)});
    if (C.Food)
        World.Picture.SetPixel(400, 298, FoodColor); // where the beast lands
    ScriptQuietRain(Script);
    Script.Then(Straight);
    World.StepWorld();
    EXPECT_EQ(World.Beasts[1].Energy, C.After);
    EXPECT_EQ(World.Beasts[1].Y, 298);
    EXPECT_EQ(World.Picture.Pixel(400, 298), BeastColor); // eaten food is overdrawn
    EXPECT_EQ(Script.Ranges.size(), 13u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyBooking,
    ::testing::Values(TEnergyCase{1480, true, 1500}, TEnergyCase{1461, true, 1500},
                      TEnergyCase{1460, true, 1500}, TEnergyCase{1459, true, 1499},
                      TEnergyCase{1500, true, 1500}, TEnergyCase{1500, false, 1499},
                      TEnergyCase{200, true, 240}, TEnergyCase{200, false, 199},
                      TEnergyCase{2, false, 1}));

struct TFoodPixelCase {
    int DX, DY;
    bool Eats;
};

class FoodTest : public ::testing::TestWithParam<TFoodPixelCase> {};

TEST_P(FoodTest, OnlyTheLowerRightPixelOfTheNewSquareCounts) {
    const TFoodPixelCase C = GetParam();
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    Place(World, {Beast(400, 300, 3)}); // heading 3: lands on (402, 301)
    World.Picture.SetPixel(402 + C.DX, 301 + C.DY, FoodColor);
    ScriptQuietRain(Script);
    Script.Then(Straight);
    World.StepWorld();
    EXPECT_EQ(World.Beasts[1].X, 402);
    EXPECT_EQ(World.Beasts[1].Y, 301);
    EXPECT_EQ(World.Beasts[1].Energy, C.Eats ? 240 : 199);
}

INSTANTIATE_TEST_SUITE_P(Offsets, FoodTest,
                         ::testing::Values(TFoodPixelCase{0, 0, true}, TFoodPixelCase{-1, 0, false},
                                           TFoodPixelCase{0, -1, false},
                                           TFoodPixelCase{-1, -1, false},
                                           TFoodPixelCase{1, 0, false},
                                           TFoodPixelCase{0, 1, false}));

struct TDivisionCase {
    int Age, Energy;
    bool Food;
    bool Divides;
    int Half; // each half's energy
};

void PrintTo(const TDivisionCase& C, std::ostream* Out) {
    *Out << "age " << C.Age << ", energy " << C.Energy << (C.Food ? ", food" : "");
}

class DivisionThreshold : public ::testing::TestWithParam<TDivisionCase> {};

TEST_P(DivisionThreshold, AgeAndEnergyAfterTheStepMustBothExceed800) {
    const TDivisionCase C = GetParam();
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    Place(World, {Beast(400, 300, 1, C.Energy, C.Age)});
    if (C.Food)
        World.Picture.SetPixel(400, 298, FoodColor);
    ScriptQuietRain(Script);
    Script.Then(Straight); // the beast goes up to (400, 298)
    if (C.Divides)
        // Both halves keep heading 1 and change gene 1 by 0; the child goes straight on.
        Script.Then({0, 0, 1, 0, 0, 1, Straight});
    World.StepWorld();

    const int Stepped = std::min(C.Energy + (C.Food ? 40 : -1), 1500);
    if (!C.Divides) {
        TBeast Expected = Beast(400, 298, 1, Stepped, C.Age + 1);
        Expected.OldY = 300;
        EXPECT_EQ(World.Beasts[1], Expected);
        EXPECT_EQ(World.CountBeasts(), 1);
        EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102}}));
        EXPECT_TRUE(Populations(World).empty());
        return;
    }
    TBeast Parent = Beast(400, 298, 1, C.Half, 1);
    Parent.OldY = 300;
    Parent.Generation = 2;
    TBeast Child = Beast(400, 296, 1, C.Half - 1, 2); // moved in its birth tick
    Child.OldY = 298;
    Child.Generation = 2;
    EXPECT_EQ(World.Beasts[1], Parent);
    EXPECT_EQ(World.Beasts[2], Child);
    EXPECT_EQ(World.CountBeasts(), 2);
    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102}, DivisionRanges(), {102}}));
    EXPECT_EQ(Populations(World), std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DivisionThreshold,
    ::testing::Values(TDivisionCase{800, 802, false, true, 400},  // 801 and 801: 400.5 -> 400
                      TDivisionCase{800, 804, false, true, 402},  // 801 and 803: 401.5 -> 402
                      TDivisionCase{800, 900, false, true, 450},  // 899: 449.5 -> 450
                      TDivisionCase{800, 1500, false, true, 750}, // 1499: 749.5 -> 750
                      TDivisionCase{800, 761, true, true, 400},   // 761 + 40 = 801
                      TDivisionCase{800, 1462, true, true, 750},  // capped at 1500 before the test
                      TDivisionCase{2000, 1500, true, true, 750}, // old age is no bar
                      TDivisionCase{799, 1500, false, false, 0},  // age 800 after the step: never
                      TDivisionCase{799, 1460, true, false, 0},   // age 800, energy 1500
                      TDivisionCase{800, 801, false, false, 0},   // age 801, energy 800
                      TDivisionCase{800, 760, true, false, 0},    // 760 + 40 = 800
                      TDivisionCase{801, 801, false, false, 0},   // age 802, energy 800
                      TDivisionCase{0, 1500, true, false, 0}));

TEST_F(Tick, DivisionDrawsSixNumbersInOrderForParentThenChild) {
    TBeast Parent = Beast(300, 200, 2, 901, 850, Genes(1, 2, 3, 4, 5, 6));
    Parent.OldX = 298;
    Parent.OldY = 201;
    Parent.Generation = 4;
    World.Beasts[1] = Beast(100, 300, 1);
    World.Beasts[2] = Parent;
    World.Beasts[3] = Beast(500, 300, 1);
    // Parent heading 3, gene 5 by -1; child heading 6, gene 1 by +1.
    Script.Then({2, 4, 0, 5, 0, 2});

    World.DivideBeast(2);

    EXPECT_EQ(Script.Ranges, DivisionRanges());
    EXPECT_EQ(Script.Left(), 0u);
    TBeast NewParent = Parent;
    NewParent.Direction = 3;
    NewParent.Age = 1;
    NewParent.Energy = 450; // 450.5 to even
    NewParent.Generation = 5;
    NewParent.Genes = Genes(1, 2, 3, 4, 4, 6);
    TBeast Child = NewParent; // a copy of the mutated parent, in the first empty slot
    Child.Direction = 6;
    Child.Genes = Genes(2, 2, 3, 4, 4, 6);
    EXPECT_EQ(World.Beasts[1], Beast(100, 300, 1));
    EXPECT_EQ(World.Beasts[2], NewParent);
    EXPECT_EQ(World.Beasts[3], Beast(500, 300, 1));
    EXPECT_EQ(World.Beasts[4], Child);
    EXPECT_EQ(World.Beasts[5], TBeast{});
    EXPECT_EQ(Populations(World), std::vector<int>{4});
}

TEST_F(Tick, EachGeneAndEachChangeCanBeDrawn) {
    for (int K = 0; K < 6; ++K)
        for (int D = 0; D < 3; ++D) {
            World.ClearBeasts();
            World.Beasts[1] = Beast(300, 200, 1, 1000, 900, Genes(10, 20, 30, 40, 50, 60));
            // The parent changes gene K + 1 by D - 1, the child gene 6 - K by 1 - D.
            Script.Then({0, double(K), double(D), 0, double(5 - K), double(2 - D)});
            World.DivideBeast(1);
            TGenes ParentGenes = Genes(10, 20, 30, 40, 50, 60);
            ParentGenes[K + 1] += D - 1;
            TGenes ChildGenes = ParentGenes;
            ChildGenes[6 - K] += 1 - D;
            EXPECT_EQ(World.Beasts[1].Genes, ParentGenes) << K << ", " << D;
            EXPECT_EQ(World.Beasts[2].Genes, ChildGenes) << K << ", " << D;
        }
}

TEST_F(Tick, AGeneAtTheEndOfTheIntegerRangeStaysThereInsteadOfWrapping) {
    constexpr std::int32_t Max = INT32_MAX, Min = INT32_MIN;
    World.Beasts[1] = Beast(300, 200, 1, 1000, 900, Genes(Max, Min, 0, 0, 0, 0));
    // The parent raises gene 1, the child lowers gene 2.
    Script.Then({0, 0, 2, 0, 1, 0});
    World.DivideBeast(1);
    EXPECT_EQ(World.Beasts[1].Genes, Genes(Max, Min, 0, 0, 0, 0));
    EXPECT_EQ(World.Beasts[2].Genes, Genes(Max, Min, 0, 0, 0, 0));
    // One step back from the ends still moves.
    Script.Then({0, 0, 0, 0, 1, 2});
    World.DivideBeast(2);
    EXPECT_EQ(World.Beasts[2].Genes, Genes(Max - 1, Min, 0, 0, 0, 0));
    EXPECT_EQ(World.Beasts[3].Genes, Genes(Max - 1, Min + 1, 0, 0, 0, 0));
}

TEST_F(Tick, TheBeastThatMovesIntoADeadBeastsSlotIsTestedForDivisionButNotMoved) {
    Place(World, {Beast(200, 200, 1, 1),        // starves this tick
                  Beast(300, 200, 1, 900, 801), // moves down into slot 1, ready to divide
                  Beast(400, 200, 1, 500)});
    ScriptQuietRain(Script);
    Script.Then(Straight);           // the first beast's turn
    Script.Then({2, 1, 2, 3, 4, 0}); // the division: heading 3, gene 2 +1; child 4, gene 5 -1
    Script.Then(Straight);           // the third beast, now in slot 2
    Script.Then(0);                  // the child, slot 3: turn 1 of its 99-entry lottery
    World.StepWorld();

    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102}, DivisionRanges(), {102, 99}}));
    EXPECT_EQ(Populations(World), (std::vector<int>{2, 3}));
    TBeast Divided = Beast(300, 200, 3, 450, 1, Genes(0, 1, 0, 0, 0, 0)); // not moved
    Divided.Generation = 2;
    TBeast Third = Beast(400, 198, 1, 499, 1);
    Third.OldY = 200;
    TBeast Child = Beast(298, 201, 5, 449, 2, Genes(0, 1, 0, 0, -1, 0));
    Child.OldX = 300;
    Child.OldY = 200;
    Child.Generation = 2;
    EXPECT_EQ(World.Beasts[1], Divided);
    EXPECT_EQ(World.Beasts[2], Third);
    EXPECT_EQ(World.Beasts[3], Child);
    EXPECT_EQ(World.CountBeasts(), 3);

    const TFieldPicture& P = World.Picture;
    EXPECT_TRUE(SquareIs(P, 200, 200, FieldColor)); // wiped by the death
    EXPECT_TRUE(SquareIs(P, 200, 198, FieldColor)); // the dead beast's last step: never drawn
    EXPECT_TRUE(SquareIs(P, 300, 200, FieldColor)); // drawn, then blanked by the child's wipe
    EXPECT_TRUE(SquareIs(P, 400, 198, BeastColor));
    EXPECT_TRUE(SquareIs(P, 298, 201, BeastColor));
    EXPECT_EQ(CountPixels(P, BeastColor), 8);
}

TEST_F(Tick, TheBeastThatMovesIntoADeadBeastsSlotAndDoesNotDivideStandsStill) {
    Place(World, {Beast(200, 200, 1, 1), Beast(300, 200, 2, 900, 500), Beast(400, 200, 1, 500)});
    ScriptQuietRain(Script);
    Script.Then({Straight, Straight});
    World.StepWorld();

    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102, 102}}));
    EXPECT_EQ(World.Beasts[1], Beast(300, 200, 2, 900, 500)); // no step, no age, no cost
    EXPECT_EQ(World.Beasts[2].Y, 198);
    EXPECT_EQ(World.CountBeasts(), 2);
    EXPECT_EQ(Populations(World), std::vector<int>{2});
    EXPECT_TRUE(SquareIs(World.Picture, 300, 200, BeastColor));
}

TEST_F(Tick, EachBeastDrawsFromItsOwnLotteryAfterTheTableShifts) {
    // Four lotteries of different length; the first beast starves, the others move down one
    // slot, and each still draws from the lottery of its own genes, in this tick and the next.
    Place(World, {Beast(200, 300, 1, 1, 0, Genes(1, 1, 0, 0, 0, 0)),     // 98 entries, dies
                  Beast(300, 300, 1, 200, 0, Genes(5, 0, 0, 0, 0, 0)),   // 101
                  Beast(400, 300, 1, 200, 0, Genes(-1, 0, 0, 0, 0, 0)),  // 99
                  Beast(500, 300, 1, 200, 0, Genes(0, 1, 2, 3, 4, 5))}); // 100
    World.StepWorld();
    EXPECT_EQ(Populations(World), std::vector<int>{3});
    // The second beast moved into slot 1 and is not moved in this tick.
    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {98, 99, 100}}));
    Script.Ranges.clear();
    World.StepWorld();
    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {101, 99, 100}}));
    // Genes written into a slot directly take effect at the next draw.
    World.Beasts[2].Genes = Genes(0, 0, 0, 0, 0, 0); // 102
    Script.Ranges.clear();
    World.StepWorld();
    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {101, 102, 100}}));
    EXPECT_TRUE(World.Events().empty()); // the last tick's alone
}

TEST_F(Tick, TheChildStepsInItsBirthTickAndHidesTheParentUntilTheNextDraw) {
    Place(World, {Beast(200, 200, 1, 900, 800)});
    ScriptQuietRain(Script);
    Script.Then(Straight);           // to (200, 198): age 801, energy 899
    Script.Then({1, 0, 1, 2, 0, 1}); // parent heading 2, child heading 3, genes unchanged
    Script.Then(Straight);           // the child steps along heading 3 to (202, 199)
    World.StepWorld();

    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102}, DivisionRanges(), {102}}));
    TBeast Parent = Beast(200, 198, 2, 450, 1);
    Parent.OldY = 200;
    Parent.Generation = 2;
    TBeast Child = Beast(202, 199, 3, 449, 2);
    Child.OldX = 200;
    Child.OldY = 198;
    Child.Generation = 2;
    EXPECT_EQ(World.Beasts[1], Parent);
    EXPECT_EQ(World.Beasts[2], Child);
    EXPECT_EQ(Populations(World), std::vector<int>{2});
    // The parent was drawn, and the child's wipe of its old square (the parent's new one)
    // blanked it.
    EXPECT_TRUE(SquareIs(World.Picture, 200, 198, FieldColor));
    EXPECT_TRUE(SquareIs(World.Picture, 202, 199, BeastColor));
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 4);

    // The next draw pass shows both.
    ScriptQuietRain(Script);
    Script.Then({Straight, Straight});
    World.StepWorld();
    EXPECT_TRUE(SquareIs(World.Picture, 202, 197, BeastColor));
    EXPECT_TRUE(SquareIs(World.Picture, 204, 200, BeastColor));
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 8);
}

TEST_F(Tick, TheChildMovesDownWhenTheBeastBeforeItDiesAndSkipsItsStep) {
    Place(World, {Beast(200, 200, 1, 900, 800), Beast(300, 200, 1, 1)});
    ScriptQuietRain(Script);
    Script.Then(Straight);           // the parent to (200, 198), divides
    Script.Then({0, 0, 1, 0, 0, 1}); // both halves heading 1, genes unchanged
    Script.Then(Straight);           // the second beast to (300, 198), starves
    World.StepWorld();

    // No draw for the child: it moved down into slot 2 and the walk ended at slot 3.
    EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102}, DivisionRanges(), {102}}));
    EXPECT_EQ(Populations(World), (std::vector<int>{3, 2}));
    TBeast Half = Beast(200, 198, 1, 450, 1);
    Half.OldY = 200;
    Half.Generation = 2;
    EXPECT_EQ(World.Beasts[1], Half);
    EXPECT_EQ(World.Beasts[2], Half);
    EXPECT_EQ(World.CountBeasts(), 2);
    // Parent and child share one square after the draw pass.
    EXPECT_TRUE(SquareIs(World.Picture, 200, 198, BeastColor));
    EXPECT_TRUE(SquareIs(World.Picture, 200, 200, FieldColor));
    EXPECT_TRUE(SquareIs(World.Picture, 300, 200, FieldColor));
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 4);
}

TEST_F(Tick, TwoBeastsLandingOnTheSameFoodPixelBothEatIt) {
    Place(World, {Beast(400, 300, 4), Beast(400, 304, 1)}); // both step to (400, 302)
    World.Picture.SetPixel(400, 302, FoodColor);
    ScriptQuietRain(Script);
    Script.Then({Straight, Straight});
    World.StepWorld();
    EXPECT_EQ(World.Beasts[1].Energy, 240);
    EXPECT_EQ(World.Beasts[2].Energy, 240);
    EXPECT_EQ(World.Beasts[1].Y, 302);
    EXPECT_EQ(World.Beasts[2].Y, 302);
    EXPECT_EQ(World.Picture.Pixel(400, 302), BeastColor);
    EXPECT_TRUE(SquareIs(World.Picture, 400, 302, BeastColor));
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 4);
}

TEST_F(Tick, FoodUnderABeastsSquareIsWipedWithoutBeingEaten) {
    Place(World, {Beast(400, 300, 1)});
    Script.Then({398, 298, 0, 0}); // the first open drop on (399, 299), under the beast
    for (int Drop = 0; Drop < 4; ++Drop)
        Script.Then({0.0, 0});
    Script.Then(Straight); // up to (400, 298)
    World.StepWorld();
    EXPECT_EQ(World.Beasts[1].Energy, 199);
    EXPECT_EQ(World.Picture.Pixel(399, 299), FieldColor);
    EXPECT_EQ(CountPixels(World.Picture, FoodColor), 2); // (1, 1) and (100, 100)
}

class SeenPicture : public ::testing::TestWithParam<bool> {};

TEST_P(SeenPicture, MovesSeeTheSquaresOfTheLastDrawAndTheFreshShower) {
    // The second beast steps onto the lower-right pixel of the first beast's square, which
    // the first has just left. It is yellow from the last draw pass, not food, unless this
    // tick's shower dropped food on it.
    const bool Shower = GetParam();
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    Place(World, {Beast(400, 300, 1), Beast(402, 301, 6)});
    Script.Then({Shower ? 399.0 : 0.0, Shower ? 299.0 : 0.0, 0, 0});
    for (int Drop = 0; Drop < 4; ++Drop)
        Script.Then({0.0, 0});
    Script.Then({Straight, Straight});
    World.StepWorld();
    EXPECT_EQ(World.Beasts[2].X, 400);
    EXPECT_EQ(World.Beasts[2].Y, 300);
    EXPECT_EQ(World.Beasts[2].Energy, Shower ? 240 : 199);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeenPicture, ::testing::Bool());

TEST(EmptyWorld, OnlyFoodFallsAndThePopulationShowsZero) {
    TWorld World;
    TRecordingRandom Random(7);
    World.UseRandomSource(Random);
    Place(World, {Beast(400, 300, 1, 1)});
    World.StepWorld(); // the last beast starves
    EXPECT_EQ(Populations(World), std::vector<int>{0});
    EXPECT_EQ(World.CountBeasts(), 0);
    for (int T = 0; T < 20; ++T) {
        const TFieldPicture Before = World.Picture;
        Random.Ranges.clear();
        World.StepWorld();
        EXPECT_TRUE(World.Events().empty()); // nothing more happens while nobody lives
        EXPECT_EQ(Random.Ranges, RainRanges());
        int NewFood = 0;
        for (int Y = 0; Y < FieldHeight; ++Y)
            for (int X = 0; X < FieldWidth; ++X)
                if (Before.Pixel(X, Y) != World.Picture.Pixel(X, Y)) {
                    ASSERT_EQ(World.Picture.Pixel(X, Y), FoodColor);
                    ++NewFood;
                }
        EXPECT_GE(NewFood, 1);
        EXPECT_LE(NewFood, 6);
    }
    EXPECT_EQ(World.CountBeasts(), 0);
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 0);
}

// ---- A division when all 300 slots are taken ----

std::vector<TBeast> FullTable() {
    // A grid 30 pixels apart, away from (1, 1) and (100, 100) where the quiet showers fall.
    std::vector<TBeast> Beasts;
    for (int I = 0; I < MaxBeasts; ++I)
        Beasts.push_back(Beast(20 + (I % 25) * 30, 20 + (I / 25) * 45, 1 + I % 6, 500, 0));
    return Beasts;
}

TEST_F(Tick, DivideBeastOnAFullTableDoesNothingAtAll) {
    std::vector<TBeast> Beasts = FullTable();
    for (TBeast& B : Beasts) {
        B.Age = 900;
        B.Energy = 1000;
        B.Genes = Genes(1, -1, 2, -2, 3, -3);
    }
    Place(World, Beasts);
    const TFieldPicture Picture = World.Picture;
    World.LastTurn = 4;

    for (int Slot : {1, 150, 300}) {
        World.DivideBeast(Slot);
        EXPECT_TRUE(World.Events().empty()); // nothing happened
    }

    EXPECT_TRUE(Script.Ranges.empty()); // no draw
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        ASSERT_EQ(World.Beasts[Slot], Beasts[std::size_t(Slot - 1)]) << "slot " << Slot;
    EXPECT_EQ(World.LastTurn, 4);
    EXPECT_TRUE(std::equal(Picture.NativeData(), Picture.NativeData() + FieldWidth * FieldHeight,
                           World.Picture.NativeData()));
}

TEST_F(Tick, OnAFullTableABeastWaitsAndDividesWhenASlotHasComeFree) {
    std::vector<TBeast> Beasts = FullTable();
    Beasts[0].Age = 800;
    Beasts[0].Energy = 900;
    Beasts[299].Energy = 1; // the last beast starves in the first tick, after slot 1's turn
    Place(World, Beasts);

    // Tick 1: slot 1 reaches age 801 and energy 899 while all 300 slots are taken.
    World.StepWorld();
    std::vector<std::uint32_t> Expected = RainRanges();
    Expected.insert(Expected.end(), 300, 102);
    EXPECT_EQ(Script.Ranges, Expected);
    EXPECT_EQ(World.Beasts[1].Age, 801);
    EXPECT_EQ(World.Beasts[1].Energy, 899);
    EXPECT_EQ(World.Beasts[1].Generation, 1);
    EXPECT_EQ(World.CountBeasts(), 299);
    EXPECT_EQ(Populations(World), std::vector<int>{299});

    // Tick 2: now it divides, and its child takes slot 300.
    Script.Ranges.clear();
    World.StepWorld();
    ASSERT_GE(Script.Ranges.size(), 19u);
    EXPECT_EQ(std::vector<std::uint32_t>(Script.Ranges.begin() + 13, Script.Ranges.begin() + 19),
              DivisionRanges());
    EXPECT_EQ(Script.Ranges.size(), 12u + 1 + 6 + 298 + 1); // the child steps too
    EXPECT_EQ(World.CountBeasts(), 300);
    EXPECT_EQ(World.Beasts[1].Generation, 2);
    EXPECT_EQ(World.Beasts[300].Generation, 2);
    EXPECT_EQ(World.Beasts[1].Energy, 449); // Round(898 / 2)
    EXPECT_EQ(Populations(World), std::vector<int>{300});
}

// ---- Extreme genes over a run ----

TEST(ExtremeGenes, ARunStaysSound) {
    constexpr std::int32_t Max = INT32_MAX, Min = INT32_MIN;
    // Far enough from the 32-bit limits that the few mutations of a run cannot cross them.
    const std::vector<TGenes> Sets{
        Genes(1100, 0, 0, 0, 0, 0),
        Genes(-1100, 0, 0, 0, 0, 0),
        Genes(Max - 100, Min + 100, 0, 0, 0, 0),
        Genes(2000, 2000, 0, 0, 0, 0),
        Genes(Min + 100, Min + 100, Min + 100, Min + 100, Min + 100, Min + 100),
        Genes(Max - 100, Max - 100, Max - 100, Max - 100, Max - 100, Max - 100),
        Genes(1023, 1023, 1023, 1023, 1023, 1023),
        Genes(-1074, -1074, -1074, -1074, -1074, -1074),
        Genes(1000000000, -1000000000, 1000000000, -1000000000, 0, 0),
        Genes(0, 0, 1100, 0, 0, 1100)};
    TWorld World;
    TRecordingRandom Random(7);
    World.UseRandomSource(Random);
    World.NewWorld();
    for (int Slot = 1; Slot <= 20; ++Slot) {
        World.Beasts[Slot].Genes = Sets[std::size_t(Slot - 1) % Sets.size()];
        World.Beasts[Slot].Age = 800; // divide at once, so the genes spread
        World.Beasts[Slot].Energy = 1500;
    }
    int MostBeasts = 0;
    for (int T = 0; T < 3000; ++T) {
        World.StepWorld();
        const int Count = World.CountBeasts();
        MostBeasts = std::max(MostBeasts, Count);
        for (int Slot = 1; Slot <= Count; ++Slot) {
            const TBeast& B = World.Beasts[Slot];
            ASSERT_TRUE(B.X >= 3 && B.X <= 797 && B.Y >= 3 && B.Y <= 597) << "tick " << T;
            ASSERT_TRUE(B.Direction >= 1 && B.Direction <= 6) << "tick " << T;
            ASSERT_TRUE(B.Energy >= 1 && B.Energy <= 1500) << "tick " << T;
            const TTurnLottery L = MakeTurnLottery(B.Genes);
            ASSERT_TRUE(L.Total >= 97 && L.Total <= 103) << ::testing::PrintToString(B.Genes);
        }
        if (Count < MaxBeasts) {
            ASSERT_FALSE(World.Beasts.Occupied(Count + 1));
        }
    }
    EXPECT_EQ(Random.ZeroRanges, 0u); // never Random(0), as a NaN lottery would ask
    EXPECT_GE(MostBeasts, 40);        // the divisions happened
    int Other = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = World.Picture.Pixel(X, Y);
            Other += C != FieldColor && C != FoodColor && C != BeastColor;
        }
    EXPECT_EQ(Other, 0);
}

} // namespace
} // namespace wimmelfeld
