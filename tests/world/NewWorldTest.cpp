// The food shower, the new world and the draw pass.
#include "CorrectSinCos.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::CountPixels;
using test::Place;
using test::RainRanges;
using test::Real;
using test::SquareIs;
using test::TRecordingRandom;
using test::TScriptedRandom;

struct TRainWorld : ::testing::Test {
    TRainWorld() { World.UseRandomSource(Script); }
    TWorld World;
    TScriptedRandom Script;
};

using RainFood = TRainWorld;

TEST_F(RainFood, DrawsXBeforeYTwiceThenAngleBeforeRadiusFourTimes) {
    // Each open drop's X and Y differ, so swapping them would put food elsewhere.
    Script.Then({10, 20, 30, 40});
    Script.Then({0.0, 7, 0.25, 7, 0.5, 7, 0.75, 7});
    World.RainFood();

    EXPECT_EQ(Script.Ranges, RainRanges());
    EXPECT_EQ(Script.Left(), 0u);
    EXPECT_TRUE(IsFood(World.Picture, 11, 21));
    EXPECT_TRUE(IsFood(World.Picture, 31, 41));
    EXPECT_FALSE(IsFood(World.Picture, 21, 11));
    EXPECT_FALSE(IsFood(World.Picture, 41, 31));
    // The angle a = u x 2 x pi puts the drop at (100 + r sin a, 100 + r cos a): u = 0 is
    // straight down the rows, u = 0.25 along the columns.
    EXPECT_TRUE(IsFood(World.Picture, 100, 107));
    EXPECT_TRUE(IsFood(World.Picture, 107, 100));
    EXPECT_TRUE(IsFood(World.Picture, 100, 93));
    EXPECT_TRUE(IsFood(World.Picture, 93, 100));
    EXPECT_EQ(CountPixels(World.Picture, FoodColor), 6);
}

TEST_F(RainFood, OpenDropsCoverColumnsOneTo799AndRowsOneTo599) {
    Script.Then({0, 0, 798, 598});
    World.RainFood();
    EXPECT_TRUE(IsFood(World.Picture, 1, 1));
    EXPECT_TRUE(IsFood(World.Picture, 799, 599));
    EXPECT_FALSE(IsFood(World.Picture, 0, 0));
}

struct TGardenCase {
    double Angle; // the real draw u; the angle is u x 2 x pi
    int Radius;
    int X, Y;
};

class GardenDrop : public ::testing::TestWithParam<TGardenCase> {};

TEST_P(GardenDrop, FallsOnTheRoundedPoint) {
    const TGardenCase C = GetParam();
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    Script.Then({0, 0, 0, 0}); // both open drops on (1, 1)
    for (int Drop = 0; Drop < 4; ++Drop)
        Script.Then({C.Angle, double(C.Radius)});
    World.RainFood();
    EXPECT_TRUE(IsFood(World.Picture, C.X, C.Y));
    EXPECT_EQ(CountPixels(World.Picture, FoodColor), 2);
}

// The halves: with u = 1/12 the angle is pi/6 up to rounding, and 100 + r sin a comes out as
// exactly 100.5, 102.5 and so on in doubles (likewise for the other twelfths). Round sends
// them to the even neighbour; std::round would send them all up (or all down below 100).
INSTANTIATE_TEST_SUITE_P(
    Points, GardenDrop,
    ::testing::Values(TGardenCase{0.0, 0, 100, 100}, TGardenCase{0.0, 49, 100, 149},
                      TGardenCase{0.5, 49, 100, 51}, TGardenCase{0.25, 49, 149, 100},
                      TGardenCase{0.75, 49, 51, 100},
                      TGardenCase{1.0 / 12, 1, 100, 101}, // 100.5 -> 100, 100.866 -> 101
                      TGardenCase{1.0 / 12, 3, 102, 103}, // 101.5 -> 102
                      TGardenCase{1.0 / 12, 5, 102, 104}, // 102.5 -> 102
                      TGardenCase{7.0 / 12, 3, 98, 97},   // 98.5 -> 98
                      TGardenCase{7.0 / 12, 5, 98, 96},   // 97.5 -> 98
                      TGardenCase{1.0 / 6, 1, 101, 100},  // 100.5 -> 100 in the rows
                      TGardenCase{1.0 / 3, 7, 106, 96},   // 96.5 -> 96
                      TGardenCase{5.0 / 6, 5, 96, 102})); // 102.5 -> 102

TEST(GardenDropHalves, TheCasesReallyAreHalves) {
    // Guards the table above: these sums are exact halves in double arithmetic, with the
    // correctly rounded sine and cosine that the rain uses.
    const double Pi = std::acos(-1.0);
    EXPECT_EQ(100 + 1 * CorrectSinCos(1.0 / 12 * 2 * Pi).Sin, 100.5);
    EXPECT_EQ(100 + 5 * CorrectSinCos(1.0 / 12 * 2 * Pi).Sin, 102.5);
    EXPECT_EQ(100 + 3 * CorrectSinCos(7.0 / 12 * 2 * Pi).Sin, 98.5);
    EXPECT_EQ(100 + 1 * CorrectSinCos(1.0 / 6 * 2 * Pi).Cos, 100.5);
    EXPECT_EQ(100 + 7 * CorrectSinCos(1.0 / 3 * 2 * Pi).Cos, 96.5);
}

TEST_F(RainFood, GardenDropsStayWithinColumnsAndRows51To149) {
    // The farthest drops, radius 49, all the way round; and every radius at a few angles.
    int MinX = 1000, MaxX = 0, MinY = 1000, MaxY = 0;
    auto Fall = [&](double U, int R) {
        Script.Then({0, 0, 0, 0});
        for (int Drop = 0; Drop < 4; ++Drop)
            Script.Then({U, double(R)});
        World.RainFood();
        World.Picture.SetPixel(1, 1, FieldColor);
        // Look at the field around the garden and wipe the drop for the next round.
        int Found = 0;
        for (int Y = 0; Y < 200; ++Y)
            for (int X = 0; X < 200; ++X)
                if (IsFood(World.Picture, X, Y)) {
                    ++Found;
                    World.Picture.SetPixel(X, Y, FieldColor);
                    ASSERT_LE((X - 100) * (X - 100) + (Y - 100) * (Y - 100), 50 * 50)
                        << X << ", " << Y;
                    MinX = std::min(MinX, X);
                    MaxX = std::max(MaxX, X);
                    MinY = std::min(MinY, Y);
                    MaxY = std::max(MaxY, Y);
                }
        ASSERT_EQ(Found, 1) << U << ", " << R;
    };
    for (int I = 0; I < 64; ++I)
        Fall(I / 64.0, 49);
    Fall(1 - 1.0 / 9007199254740992.0, 49);
    for (double U : {0.0, 0.125, 0.375, 0.6, 0.9})
        for (int R = 0; R < 50; ++R)
            Fall(U, R);
    EXPECT_EQ(MinX, 51);
    EXPECT_EQ(MaxX, 149);
    EXPECT_EQ(MinY, 51);
    EXPECT_EQ(MaxY, 149);
}

TEST_F(RainFood, FoodIsWrittenWhateverThePixelHeld) {
    MarkSquare(World.Picture, 12, 22, BeastColor);
    World.Picture.SetPixel(31, 41, FoodColor);
    Script.Then({10, 20, 30, 40});
    Script.Then({0.0, 0, 0.0, 0, 0.0, 0, 0.0, 0});
    World.RainFood();
    EXPECT_TRUE(IsFood(World.Picture, 11, 21)); // on the beast's square
    EXPECT_TRUE(IsFood(World.Picture, 31, 41)); // on food
    EXPECT_EQ(CountPixels(World.Picture, BeastColor), 3);
    EXPECT_EQ(CountPixels(World.Picture, FoodColor), 3);
}

TEST(NewWorld, DrawsTheShowersThenTheSeeding) {
    TWorld World;
    TRecordingRandom Random(7);
    World.UseRandomSource(Random);
    World.NewWorld();

    std::vector<std::uint32_t> Expected;
    for (int Shower = 0; Shower < 16000; ++Shower) {
        const auto Rain = RainRanges();
        Expected.insert(Expected.end(), Rain.begin(), Rain.end());
    }
    for (int Slot = 1; Slot <= 19; ++Slot)
        Expected.insert(Expected.end(), {795, 595, 6});
    Expected.insert(Expected.end(), {40, 40, 6});
    EXPECT_EQ(Random.Ranges, Expected);
    // A new world is no tick: the faces read its population, its record of deaths and
    // divisions is empty.
    EXPECT_EQ(World.CountBeasts(), 20);
    EXPECT_TRUE(World.Events().empty());
}

class NewWorldSeed : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(NewWorldSeed, LeavesTwentyBeastsAGardenAndScatteredFood) {
    TWorld World(GetParam());
    // Left-overs of an earlier run: a full table and a picture of another colour.
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        World.Beasts[Slot] = Beast(400, 300, 1);
    World.Picture.BrushColor = 0x123456;
    World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));

    World.NewWorld();

    EXPECT_EQ(World.CountBeasts(), 20);
    EXPECT_EQ(World.Picture.BrushColor, FieldColor);
    const TFieldPicture& P = World.Picture;
    int Other = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = P.Pixel(X, Y);
            Other += C != FieldColor && C != FoodColor && C != BeastColor;
        }
    EXPECT_EQ(Other, 0);

    // Every beast is drawn where it stands, unless a later beast's wipe blanked part of it.
    for (int Slot = 1; Slot <= 20; ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        bool Overlapped = false;
        for (int Later = Slot + 1; Later <= 20; ++Later)
            Overlapped |= std::abs(World.Beasts[Later].X - B.X) <= 1 &&
                          std::abs(World.Beasts[Later].Y - B.Y) <= 1;
        if (!Overlapped) {
            EXPECT_TRUE(SquareIs(P, B.X, B.Y, BeastColor)) << "slot " << Slot;
        }
    }
    EXPECT_LE(CountPixels(P, BeastColor), 80);

    // No food on column 0 or row 0; open drops reach column 1, 799, row 1 and 599.
    int Edge = 0, Column1 = 0, Column799 = 0, Row1 = 0, Row599 = 0;
    for (int X = 0; X < FieldWidth; ++X) {
        Edge += IsFood(P, X, 0);
        Row1 += IsFood(P, X, 1);
        Row599 += IsFood(P, X, 599);
    }
    for (int Y = 0; Y < FieldHeight; ++Y) {
        Edge += IsFood(P, 0, Y);
        Column1 += IsFood(P, 1, Y);
        Column799 += IsFood(P, 799, Y);
    }
    EXPECT_EQ(Edge, 0);
    EXPECT_GT(Column1, 0);
    EXPECT_GT(Column799, 0);
    EXPECT_GT(Row1, 0);
    EXPECT_GT(Row599, 0);

    // The garden is nearly saturated; outside its box lie the open drops, 32000 less those
    // that coincide or fell into the box.
    int DiscPixels = 0, DiscFood = 0, OutsideFood = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const int D2 = (X - 100) * (X - 100) + (Y - 100) * (Y - 100);
            if (D2 <= 45 * 45) {
                ++DiscPixels;
                DiscFood += IsFood(P, X, Y);
            }
            if (X < 51 || X > 149 || Y < 51 || Y > 149)
                OutsideFood += IsFood(P, X, Y);
        }
    EXPECT_GT(DiscFood, DiscPixels * 95 / 100);
    EXPECT_GT(OutsideFood, 30000);
    EXPECT_LT(OutsideFood, 32000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewWorldSeed, ::testing::Values(7u, 1234u));

TEST(NewWorld, NoFoodRemainsUnderTheSeededBeasts) {
    // Food that fell on a seeded beast's place before seeding is overdrawn by the draw pass:
    // right after a new world no beast's square holds food.
    TWorld World(99);
    World.NewWorld();
    for (int Slot = 1; Slot <= 20; ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        for (int DY = -1; DY <= 0; ++DY)
            for (int DX = -1; DX <= 0; ++DX)
                EXPECT_FALSE(IsFood(World.Picture, B.X + DX, B.Y + DY)) << "slot " << Slot;
    }
}

TEST(DrawBeasts, WipesEachOldSquareJustBeforeDrawingTheNewOne) {
    TWorld World;
    TBeast First = Beast(12, 11, 3);
    First.OldX = 10;
    First.OldY = 10;
    TBeast Second = Beast(15, 13, 3);
    Second.OldX = 13; // its old square covers (12, 11), a pixel of First's new square
    Second.OldY = 12;
    World.Beasts[1] = First;
    World.Beasts[2] = Second;
    MarkSquare(World.Picture, 10, 10, BeastColor);
    MarkSquare(World.Picture, 13, 12, BeastColor);

    World.DrawBeasts();

    const TFieldPicture& P = World.Picture;
    EXPECT_EQ(P.Pixel(11, 10), BeastColor);
    EXPECT_EQ(P.Pixel(12, 10), BeastColor);
    EXPECT_EQ(P.Pixel(11, 11), BeastColor);
    EXPECT_EQ(P.Pixel(12, 11), FieldColor); // blanked by the second beast's wipe
    EXPECT_TRUE(SquareIs(P, 15, 13, BeastColor));
    EXPECT_EQ(P.Pixel(9, 9), FieldColor); // first old square, not covered by anything new
    EXPECT_EQ(P.Pixel(10, 9), FieldColor);
    EXPECT_EQ(P.Pixel(9, 10), FieldColor);
    EXPECT_EQ(P.Pixel(12, 12), FieldColor);
    EXPECT_EQ(P.Pixel(13, 11), FieldColor);
    EXPECT_EQ(CountPixels(P, BeastColor), 7);
    EXPECT_EQ(P.PenColor, BeastColor);

    // The next pass, with nobody moving, wipes and redraws each square in place: both whole.
    World.Beasts[1].OldX = 12;
    World.Beasts[1].OldY = 11;
    World.Beasts[2].OldX = 15;
    World.Beasts[2].OldY = 13;
    World.DrawBeasts();
    EXPECT_TRUE(SquareIs(P, 12, 11, BeastColor));
    EXPECT_TRUE(SquareIs(P, 15, 13, BeastColor));
    EXPECT_EQ(CountPixels(P, BeastColor), 8);
}

TEST(DrawBeasts, StopsAtTheFirstEmptySlot) {
    TWorld World;
    World.Beasts[1] = Beast(20, 20, 1);
    World.Beasts[3] = Beast(40, 40, 1); // behind a gap
    World.DrawBeasts();
    EXPECT_TRUE(SquareIs(World.Picture, 20, 20, BeastColor));
    EXPECT_TRUE(SquareIs(World.Picture, 40, 40, FieldColor));
}

TEST(DrawBeasts, AnEmptyTableDrawsNothing) {
    TWorld World;
    World.DrawBeasts();
    EXPECT_EQ(CountPixels(World.Picture, FieldColor), FieldWidth * FieldHeight);
}

} // namespace
} // namespace wimmelfeld
