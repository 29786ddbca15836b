// The overlays' pixels and state on small hand-built worlds: habit colours, trails followed
// through deaths and divisions, the heat map's counts, and the world's own pixels with every
// overlay off.
#include "FieldOverlays.h"
#include "Habit.h"
#include "OverlayColours.h"
#include "Run.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Genes;

// A run without food of Beasts, placed by hand over the ids that seeding gave them (with a
// lineage) on a field of FieldColor.
struct TFixture {
    TRun Run{7};
    explicit TFixture(const std::vector<TBeast>& Beasts, bool WithIds = true) {
        TConditions Quiet;
        Quiet.OpenDrops = Quiet.GardenDrops = Quiet.Showers = 0;
        Quiet.SeedBeasts = int(Beasts.size());
        Run.SetConditions(Quiet);
        Run.KeepLineage(WithIds);
        Run.NewWorld();
        TWorld& World = Run.World();
        for (int Slot = 1; Slot <= int(Beasts.size()); ++Slot)
            World.Beasts[Slot] = Beasts[std::size_t(Slot - 1)];
        World.Picture.BrushColor = FieldColor;
        World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
        World.DrawBeasts();
    }
    std::vector<std::uint32_t> Paint(const TFieldOverlays& Overlays, TOverlayOptions Options) {
        std::vector<std::uint32_t> Rgb(std::size_t(FieldWidth) * FieldHeight);
        Overlays.Paint(Run, Options, Rgb.data());
        return Rgb;
    }
};

std::uint32_t At(const std::vector<std::uint32_t>& Rgb, int X, int Y) {
    return Rgb[std::size_t(Y) * FieldWidth + std::size_t(X)];
}

// How far a pixel's colour lies from Colour: the sum of the channels' differences.
int Distance(std::uint32_t Pixel, TColor Colour) {
    const TNativePixel C = NativeOf(Colour);
    int Sum = 0;
    for (int Shift : {0, 8, 16})
        Sum += std::abs(int((Pixel >> Shift) & 0xFF) - int((C >> Shift) & 0xFF));
    return Sum;
}

// Turn 6 certain: the beast runs straight on.
const TGenes Straight = Genes(0, 0, 0, 0, 0, 20);

// ---- Habit colours ----

struct THabitCase {
    TGenes Genes;
    int Habit; // 0: a tie
};

class HabitColours : public testing::TestWithParam<THabitCase> {};

TEST_P(HabitColours, PaintTheBeastsSquareAndNothingElse) {
    const THabitCase& Case = GetParam();
    EXPECT_EQ(HabitOf(Case.Genes), Case.Habit);
    TFixture Field({Beast(200, 150, 1, 500, 0, Case.Genes)});
    const std::vector<std::uint32_t> Rgb = Field.Paint(TFieldOverlays{}, {.Colours = true});
    const TNativePixel Expected = NativeOf(HabitColour(Case.Habit));
    for (int Y = 148; Y <= 151; ++Y)
        for (int X = 198; X <= 201; ++X) {
            const bool InSquare = X >= 199 && X <= 200 && Y >= 149 && Y <= 150;
            EXPECT_EQ(At(Rgb, X, Y), InSquare ? Expected : NativeFieldColor)
                << "pixel " << X << ", " << Y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, HabitColours,
    testing::Values(THabitCase{Genes(3, 0, 0, 0, 0, 0), 1}, THabitCase{Genes(0, 2, 1, 0, 0, 0), 2},
                    THabitCase{Genes(0, 0, 5, 0, 0, 0), 3}, THabitCase{Genes(-1, 0, 0, 4, 0, 0), 4},
                    THabitCase{Genes(0, 0, 0, 0, 1, 0), 5}, THabitCase{Straight, 6},
                    // Ties: all equal, and two turns that hold the same largest share.
                    THabitCase{Genes(0, 0, 0, 0, 0, 0), 0}, THabitCase{Genes(2, 0, 0, 0, 0, 2), 0},
                    THabitCase{Genes(-3, 7, -2, 7, 1, 0), 0}));

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio of two colours.
double Luminance(TColor Colour) {
    const auto Linear = [](std::uint8_t Channel) {
        const double C = Channel / 255.0;
        return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(RedOf(Colour)) + 0.7152 * Linear(GreenOf(Colour)) +
           0.0722 * Linear(BlueOf(Colour));
}

double Contrast(TColor A, TColor B) {
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// CIE 1976 colour difference (Delta E*ab) of two sRGB colours, through XYZ under D65.
double ColourDifference(TColor A, TColor B) {
    const auto Lab = [](TColor Colour) {
        const auto Linear = [](std::uint8_t Channel) {
            const double C = Channel / 255.0;
            return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
        };
        const double R = Linear(RedOf(Colour)), G = Linear(GreenOf(Colour)),
                     Bl = Linear(BlueOf(Colour));
        const double X = (0.4124 * R + 0.3576 * G + 0.1805 * Bl) / 0.95047;
        const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * Bl;
        const double Z = (0.0193 * R + 0.1192 * G + 0.9505 * Bl) / 1.08883;
        const auto F = [](double T) {
            return T > 216.0 / 24389 ? std::cbrt(T) : (24389.0 / 27 * T + 16) / 116;
        };
        return std::array<double, 3>{116 * F(Y) - 16, 500 * (F(X) - F(Y)), 200 * (F(Y) - F(Z))};
    };
    const std::array<double, 3> La = Lab(A), Lb = Lab(B);
    return std::hypot(La[0] - Lb[0], La[1] - Lb[1], La[2] - Lb[2]);
}

class HabitColourOnTheField : public testing::TestWithParam<int> {};

// A beast in its habit's colour stands out from the ground (3 : 1, WCAG's least for graphics)
// and does not look like food: Delta E 30 is several times what a careful eye tells apart on
// large patches (about 2.3), and the light grey that ties once had (22) was taken for food.
TEST_P(HabitColourOnTheField, StandsOutFromTheGroundAndFromFood) {
    const TColor Colour = HabitColour(GetParam());
    EXPECT_GE(Contrast(Colour, FieldColor), 3.0);
    EXPECT_GE(ColourDifference(Colour, FoodColor), 30.0);
    EXPECT_NE(Colour, BeastColor);
}

INSTANTIATE_TEST_SUITE_P(TiesAndTurns, HabitColourOnTheField, testing::Range(0, GeneCount + 1));

TEST(HabitColours, MeasureContrastAndDifferenceAsWcagAndCieDo) {
    EXPECT_NEAR(Contrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(RGB(0x76, 0x76, 0x76), RGB(255, 255, 255)), 4.54, 0.01);
    // The two that the field could not show: blue and vermillion of the charts.
    EXPECT_NEAR(Contrast(TurnColours[4], FieldColor), 2.11, 0.01);
    EXPECT_NEAR(Contrast(TurnColours[3], FieldColor), 2.83, 0.01);
    EXPECT_NEAR(ColourDifference(RGB(0, 0, 0), RGB(255, 255, 255)), 100.0, 0.01);
    EXPECT_NEAR(ColourDifference(RGB(0xBB, 0xBB, 0xBB), FoodColor), 22.3, 0.1);
}

// ---- Every overlay off ----

TEST(FieldOverlays, AllOffPaintsTheWorldsPixels) {
    TRun Run(7);
    Run.NewWorld();
    TFieldOverlays Overlays;
    for (int Tick = 0; Tick < 3000; ++Tick) {
        Run.Step();
        Overlays.Record(Run, {.Trails = true, .Heat = true}); // recorded, but not shown
    }
    std::vector<std::uint32_t> Rgb(std::size_t(FieldWidth) * FieldHeight, 0);
    Overlays.Paint(Run, {}, Rgb.data());
    const TNativePixel* Picture = Run.World().Picture.NativeData();
    EXPECT_TRUE(std::equal(Rgb.begin(), Rgb.end(), Picture));

    // The colours alone change only the pixels that show a beast.
    Overlays.Paint(Run, {.Colours = true}, Rgb.data());
    int Changed = 0;
    for (std::size_t P = 0; P < Rgb.size(); ++P)
        if (Picture[P] != NativeBeastColor) {
            EXPECT_EQ(Rgb[P], Picture[P]) << "pixel " << P;
        } else {
            Changed += Rgb[P] != Picture[P];
        }
    EXPECT_GT(Changed, 0);
}

// ---- Trails ----

class TrailLength : public testing::TestWithParam<int> {};

// A straight runner heading 2 steps (+2, -1) a tick: after N ticks its trail holds the last
// Length positions of the N + 1 (the start's included), oldest first.
TEST_P(TrailLength, HoldsTheLastPositions) {
    const int Ticks = GetParam();
    TFixture Field({Beast(100, 500, 2, 1000, 0, Straight)});
    TFieldOverlays Overlays;
    Overlays.Record(Field.Run, {.Trails = true});
    for (int Tick = 0; Tick < Ticks; ++Tick) {
        Field.Run.Step();
        Overlays.Record(Field.Run, {.Trails = true});
    }
    const TTrail* Trail = Overlays.Trails().Of(1);
    ASSERT_NE(Trail, nullptr);
    const int Expected = std::min(Ticks + 1, TTrails::Length);
    ASSERT_EQ(Trail->Size(), Expected);
    const int FirstTick = Ticks + 1 - Expected;
    for (int Point : {0, Expected / 2, Expected - 1}) {
        EXPECT_EQ(Trail->At(Point).X, 100 + 2 * (FirstTick + Point)) << "point " << Point;
        EXPECT_EQ(Trail->At(Point).Y, 500 - (FirstTick + Point)) << "point " << Point;
    }
    EXPECT_EQ(Overlays.Trails().Of(2), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TrailLength, testing::Values(0, 1, 5, 198, 199, 200, 290));

TEST(Trails, FadeWithAgeAndLieBehindTheBeast) {
    TFixture Field({Beast(100, 500, 2, 1000, 0, Straight)});
    TFieldOverlays Overlays;
    const int Ticks = 150;
    Overlays.Record(Field.Run, {.Trails = true});
    for (int Tick = 0; Tick < Ticks; ++Tick) {
        Field.Run.Step();
        Overlays.Record(Field.Run, {.Trails = true});
    }
    for (const TOverlayOptions Options :
         {TOverlayOptions{.Trails = true}, TOverlayOptions{.Colours = true, .Trails = true}}) {
        const std::vector<std::uint32_t> Rgb = Field.Paint(Overlays, Options);
        const TColor Colour = Options.Colours ? HabitColour(6) : BeastColor;
        // The trail's points, newest to oldest, each a little nearer the field's colour; the
        // newest two lie under the beast's square.
        int Before = 0;
        for (int Tick = Ticks - 2; Tick >= 0; Tick -= 10) {
            const std::uint32_t Pixel = At(Rgb, 100 + 2 * Tick, 500 - Tick);
            EXPECT_LT(Distance(Pixel, Colour), Distance(NativeFieldColor, Colour)) << Tick;
            EXPECT_GT(Distance(Pixel, Colour), Before) << "tick " << Tick;
            Before = Distance(Pixel, Colour);
        }
        // The beast itself in its own colour, and the field beyond the trail's start as it was.
        EXPECT_EQ(At(Rgb, 100 + 2 * Ticks, 500 - Ticks), NativeOf(Colour));
        EXPECT_EQ(At(Rgb, 98, 501), NativeFieldColor);
        EXPECT_EQ(At(Rgb, 100, 499), NativeFieldColor);
    }
}

// A trail fades over the trails' window of TTrails::Length ticks, not over its own length: a
// young trail (after "Spuren", "Neu" or a load) shows its points of an age as an old one does.
TEST(Trails, FadeByAgeWhateverTheTrailsLength) {
    std::vector<std::vector<std::uint32_t>> Pictures;
    const std::array<int, 2> Ticks{19, 150}; // trails of 20 and of 151 points
    for (int Run : Ticks) {
        TFixture Field({Beast(100, 500, 2, 1000, 0, Straight)});
        TFieldOverlays Overlays;
        Overlays.Record(Field.Run, {.Trails = true});
        for (int Tick = 0; Tick < Run; ++Tick) {
            Field.Run.Step();
            Overlays.Record(Field.Run, {.Trails = true});
        }
        ASSERT_EQ(Overlays.Trails().Of(1)->Size(), Run + 1);
        Pictures.push_back(Field.Paint(Overlays, {.Trails = true}));
    }
    // The point of Age ticks stands at tick Run - Age; the newest two lie under the beast.
    for (int Age : {2, 3, 10, 18, 19}) {
        const auto Pixel = [&](std::size_t Which) {
            const int Tick = Ticks[Which] - Age;
            return At(Pictures[Which], 100 + 2 * Tick, 500 - Tick);
        };
        EXPECT_EQ(Pixel(0), Pixel(1)) << "age " << Age;
        EXPECT_NE(Pixel(0), NativeFieldColor) << "age " << Age;
        // The pixel between it and the next younger point, drawn with the younger one.
        const auto Between = [&](std::size_t Which) {
            const int Tick = Ticks[Which] - Age;
            return At(Pictures[Which], 100 + 2 * Tick + 1, 500 - Tick - 1);
        };
        EXPECT_EQ(Between(0), Between(1)) << "age " << Age;
    }
}

TEST(Trails, StartAnewAfterSkippedTicks) {
    TFixture Field({Beast(100, 500, 2, 1000, 0, Straight)});
    TFieldOverlays Overlays;
    for (int Tick = 0; Tick < 10; ++Tick) {
        Field.Run.Step();
        Overlays.Record(Field.Run, {.Trails = true});
    }
    ASSERT_EQ(Overlays.Trails().Of(1)->Size(), 10);
    Field.Run.Step();
    Field.Run.Step();
    // Not drawn while they lag behind the run: they would end where the beast no longer is.
    std::vector<std::uint32_t> Rgb = Field.Paint(Overlays, {.Trails = true});
    EXPECT_EQ(At(Rgb, 100 + 2 * 5, 500 - 5), NativeFieldColor);
    Overlays.Record(Field.Run, {.Trails = true});
    EXPECT_EQ(Overlays.Trails().Of(1)->Size(), 1);
    EXPECT_EQ(Overlays.Trails().Of(1)->Last().X, 100 + 2 * 12);
}

// With ids and without (a world loaded from a file written before ids), the trails follow the
// tick's record of deaths and divisions: the beasts behind a dead one keep their trails as they
// move down.
class TrailsFollow : public testing::TestWithParam<bool> {};

TEST_P(TrailsFollow, TheBeastsThroughADeath) {
    // Slot 1 starves after its 6th tick; slots 2 and 3 run on and move down.
    TFixture Field({Beast(400, 300, 3, 6, 0, Straight), Beast(100, 500, 2, 1000, 0, Straight),
                    Beast(100, 100, 3, 1000, 0, Straight)},
                   GetParam());
    TFieldOverlays Overlays;
    Overlays.Record(Field.Run, {.Trails = true});
    for (int Tick = 0; Tick < 10; ++Tick) {
        Field.Run.Step();
        Overlays.Record(Field.Run, {.Trails = true});
    }
    ASSERT_EQ(Field.Run.World().CountBeasts(), 2);
    for (int Slot : {1, 2}) {
        const TTrail* Trail = Overlays.Trails().Of(Slot);
        ASSERT_NE(Trail, nullptr);
        EXPECT_EQ(Trail->Size(), 11) << "slot " << Slot;
        EXPECT_EQ(Trail->At(0).X, 100) << "slot " << Slot;
        EXPECT_EQ(Trail->At(0).Y, Slot == 1 ? 500 : 100) << "slot " << Slot;
        EXPECT_EQ(Trail->Last().X, Field.Run.World().Beasts[Slot].X) << "slot " << Slot;
    }
    EXPECT_EQ(Overlays.Trails().Of(3), nullptr);
}

// A division: both halves go on from the parent's path.
TEST_P(TrailsFollow, TheHalvesOfADivision) {
    TFixture Field({Beast(300, 300, 2, DivisionEnergy + 100, DivisionAge - 5, Straight)},
                   GetParam());
    TFieldOverlays Overlays;
    Overlays.Record(Field.Run, {.Trails = true});
    for (int Tick = 0; Tick < 10; ++Tick) {
        Field.Run.Step();
        Overlays.Record(Field.Run, {.Trails = true});
    }
    ASSERT_EQ(Field.Run.World().CountBeasts(), 2);
    const TTrail* Parent = Overlays.Trails().Of(1);
    const TTrail* Child = Overlays.Trails().Of(2);
    ASSERT_TRUE(Parent && Child);
    EXPECT_NE(Parent, Child);
    EXPECT_EQ(Parent->Size(), 11);
    EXPECT_EQ(Parent->At(0).X, 300);
    // Born in tick 6 and moved in it: the parent's first five ticks, then ticks 6 to 10 of its
    // own.
    EXPECT_EQ(Child->Size(), 11);
    EXPECT_EQ(Child->At(0).X, 300);
    for (int Slot : {1, 2})
        EXPECT_EQ(Overlays.Trails().Of(Slot)->Last().X, Field.Run.World().Beasts[Slot].X);
}

INSTANTIATE_TEST_SUITE_P(Ids, TrailsFollow, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "WithIds" : "WithoutIds";
                         });

// A run of many births and deaths: every trail ends where its beast stands, and each step along
// it is one a beast can make.
TEST(Trails, FollowEveryBeastOfARealRun) {
    TRun Run(7);
    Run.NewWorld();
    TFieldOverlays Overlays;
    for (int Tick = 0; Tick < 20000; ++Tick) {
        Run.Step();
        Overlays.Record(Run, {.Trails = true});
    }
    const TBeastTable& Beasts = Run.World().Beasts;
    ASSERT_GT(Run.Lineage()->LastId(), 60u); // beasts were born meanwhile
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        const TTrail* Trail = Overlays.Trails().Of(Slot);
        ASSERT_NE(Trail, nullptr);
        EXPECT_EQ(Trail->Last().X, Beasts[Slot].X);
        EXPECT_EQ(Trail->Last().Y, Beasts[Slot].Y);
        EXPECT_EQ(Trail->Size(), TTrails::Length); // all older than the trail
        // A step is 2 pixels along each axis at most; a border puts a beast back by up to 4 (one
        // seeded on the last column, 799, steps to 801 and is put back on 797).
        for (int Point = 1; Point < Trail->Size(); ++Point) {
            EXPECT_LE(std::abs(Trail->At(Point).X - Trail->At(Point - 1).X), 4);
            EXPECT_LE(std::abs(Trail->At(Point).Y - Trail->At(Point - 1).Y), 4);
        }
    }
}

// ---- Heat map ----

TEST(HeatMap, CountsTheSquaresInsideTheField) {
    // Two beasts on one square, one on the left border (half its square outside).
    TFixture Field({Beast(10, 10), Beast(10, 10), Beast(0, 5)});
    THeatMap Heat;
    Heat.Record(Field.Run.World());
    Heat.Record(Field.Run.World());
    EXPECT_EQ(Heat.Ticks(), 2u);
    EXPECT_EQ(Heat.Max(), 4u);
    for (auto [X, Y] : {std::pair{9, 9}, {10, 9}, {9, 10}, {10, 10}})
        EXPECT_EQ(Heat.Count(X, Y), 4u);
    EXPECT_EQ(Heat.Count(0, 4), 2u);
    EXPECT_EQ(Heat.Count(0, 5), 2u);
    for (auto [X, Y] : {std::pair{11, 10}, {8, 10}, {10, 11}, {1, 5}, {0, 6}})
        EXPECT_EQ(Heat.Count(X, Y), 0u);
    Heat.Clear();
    EXPECT_EQ(Heat.Max(), 0u);
    EXPECT_EQ(Heat.Count(10, 10), 0u);
}

TEST(HeatMap, TintsTheVisitedPixelsByCountUnderTheBeasts) {
    TFixture Field({Beast(100, 500, 2, 1000, 0, Straight), Beast(100, 500, 2, 1000, 0, Straight)});
    TFieldOverlays Overlays;
    // Both stand at the start for 50 records; then they run on, once over each pixel.
    for (int Tick = 0; Tick < 50; ++Tick)
        Overlays.Record(Field.Run, {.Heat = true});
    for (int Tick = 0; Tick < 20; ++Tick) {
        Field.Run.Step();
        Overlays.Record(Field.Run, {.Heat = true});
    }
    EXPECT_EQ(Overlays.Heat().Max(), 100u);
    const std::vector<std::uint32_t> Rgb = Field.Paint(Overlays, {.Heat = true});
    const std::uint32_t Most = At(Rgb, 100, 500), Fewer = At(Rgb, 110, 495);
    EXPECT_EQ(Overlays.Heat().Count(110, 495), 2u);
    // The most visited nearest the palette's top, a pixel of few visits nearer its bottom.
    EXPECT_LT(Distance(Most, HeatPalette.back()), Distance(Fewer, HeatPalette.back()));
    EXPECT_LT(Distance(Fewer, HeatPalette.front()), Distance(Most, HeatPalette.front()));
    EXPECT_EQ(At(Rgb, 300, 300), NativeFieldColor); // never visited
    // The beasts on top, in their own colour.
    const int X = 100 + 2 * 20, Y = 500 - 20;
    EXPECT_EQ(At(Rgb, X, Y), NativeBeastColor);
    EXPECT_EQ(At(Rgb, X - 1, Y - 1), NativeBeastColor);
}

// A pixel of the field under the heat map's colour Colour, as the map blends it.
std::uint32_t Tinted(TColor Colour) {
    const TNativePixel Under = NativeFieldColor, Over = NativeOf(Colour);
    std::uint32_t Pixel = 0xFF000000u;
    for (int Shift : {0, 8, 16}) {
        const int U = int(Under >> Shift) & 0xFF, O = int(Over >> Shift) & 0xFF;
        Pixel |= std::uint32_t((U * (256 - HeatOpacity) + O * HeatOpacity) >> 8) << Shift;
    }
    return Pixel;
}

class HeatTop : public testing::TestWithParam<int> {};

// The most visited pixel reaches the palette's top however few the records: a map just turned
// on (one record) shows its only count in the brightest colour, not the darkest.
TEST_P(HeatTop, IsTheColourOfTheMostVisitedPixel) {
    const int Records = GetParam();
    TFixture Field({Beast(100, 500, 2, 1000, 0, Straight)});
    TFieldOverlays Overlays;
    for (int Record = 0; Record < Records; ++Record)
        Overlays.Record(Field.Run, {.Heat = true});
    Field.Run.Step(); // off the counted square, which the beast would cover
    ASSERT_EQ(Overlays.Heat().Max(), std::uint32_t(Records));
    const std::vector<std::uint32_t> Rgb = Field.Paint(Overlays, {.Heat = true});
    EXPECT_EQ(At(Rgb, 100, 500), Tinted(HeatPalette.back()));
    EXPECT_EQ(At(Rgb, 99, 499), Tinted(HeatPalette.back()));
    EXPECT_EQ(At(Rgb, 101, 501), NativeFieldColor);
}

INSTANTIATE_TEST_SUITE_P(Records, HeatTop, testing::Values(1, 2, 100));

TEST(HeatColour, RunsThroughThePaletteFromEndToEnd) {
    EXPECT_EQ(HeatColour(0), HeatPalette.front());
    EXPECT_EQ(HeatColour(1), HeatPalette.back());
    EXPECT_EQ(HeatColour(-1), HeatPalette.front());
    EXPECT_EQ(HeatColour(2), HeatPalette.back());
    EXPECT_EQ(HeatColour(3.0 / 15), HeatPalette[3]);
    // Viridis grows lighter along its length: the green channel rises throughout.
    for (int Step = 1; Step <= 20; ++Step)
        EXPECT_GT(GreenOf(HeatColour(Step / 20.0)), GreenOf(HeatColour((Step - 1) / 20.0)));
}

} // namespace
} // namespace wimmelfeld
