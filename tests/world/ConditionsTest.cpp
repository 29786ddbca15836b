// The conditions: each one's effect on a small hand-built world (one table of cases, with the
// draws and their ranges scripted), a run's record of its changes, and the refusals of
// CheckConditions and the lookup by name. That the defaults are today's bytes is the golden
// test's and the reference model's to show.
#include "Conditions.h"
#include "Digest.h"
#include "Run.h"
#include "Statistics.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::DivisionRanges;
using test::Genes;
using test::Join;
using test::Place;
using test::RainRanges;
using test::Real;
using test::ScriptQuietRain;
using test::TScriptedRandom;
using test::ZeroGenesDraw;

constexpr double Straight = ZeroGenesDraw(6); // turn 6: keep the heading (six genes of 0)

// ---- Each condition's effect ----

// A case sets some conditions on a fresh world with a scripted random source, runs a step of
// the rules on it and checks what came out.
struct TEffectCase {
    const char* Name;
    std::function<void(TConditions&)> Set;
    std::function<void(TWorld&, TScriptedRandom&)> Run;
    std::function<void(const TWorld&, const TScriptedRandom&)> Expect;
};

void PrintTo(const TEffectCase& C, std::ostream* Out) {
    *Out << C.Name;
}

// One tick of a beast at (400, 300) heading up with Energy and Age, food on (400, 298) where it
// lands when Food; the shower falls where it does not stand. When Divides, both halves keep
// heading 1 and change gene 1 by 0, and the child goes straight on.
std::function<void(TWorld&, TScriptedRandom&)> StepOne(int Energy, int Age, bool Food,
                                                       bool Divides = false) {
    return [=](TWorld& World, TScriptedRandom& Script) {
        Place(World, {Beast(400, 300, 1, Energy, Age)});
        if (Food)
            World.Picture.SetPixel(400, 298, FoodColor);
        ScriptQuietRain(Script);
        Script.Then(Straight);
        if (Divides)
            Script.Then({0, 0, 1, 0, 0, 1, Straight});
        World.StepWorld();
    };
}

std::function<void(const TWorld&, const TScriptedRandom&)> EnergyIs(int Energy) {
    return [=](const TWorld& World, const TScriptedRandom&) {
        ASSERT_EQ(World.CountBeasts(), 1);
        EXPECT_EQ(World.Beasts[1].Energy, Energy);
    };
}

// A division of a beast with genes 10..60, scripted: both halves keep heading 1 and draw gene
// 1 with the change Change (the drawn number, 0..2 Step).
std::function<void(TWorld&, TScriptedRandom&)> Divide(int Change) {
    return [=](TWorld& World, TScriptedRandom& Script) {
        World.Beasts[1] = Beast(300, 200, 1, 1000, 900, Genes(10, 20, 30, 40, 50, 60));
        Script.Then({0, 0, double(Change), 0, 0, double(Change)});
        World.DivideBeast(1);
    };
}

std::function<void(const TWorld&, const TScriptedRandom&)> Divided(std::uint32_t ChangeRange,
                                                                   std::int32_t FirstGene) {
    return [=](const TWorld& World, const TScriptedRandom& Script) {
        EXPECT_EQ(Script.Ranges,
                  (std::vector<std::uint32_t>{6, 6, ChangeRange, 6, 6, ChangeRange}));
        EXPECT_EQ(World.Beasts[1].Genes, Genes(FirstGene, 20, 30, 40, 50, 60));
        EXPECT_EQ(World.Beasts[2].Genes, Genes(2 * FirstGene - 10, 20, 30, 40, 50, 60));
    };
}

// Seeding alone, after ClearBeasts, with every draw 0 unless scripted.
void Seed(TWorld& World, TScriptedRandom&) {
    World.ClearBeasts();
    World.SeedBeasts();
}

// The garden of (400, 300), radius 20.
void SmallGardenAt400x300(TConditions& C) {
    C.GardenX = 400;
    C.GardenY = 300;
    C.GardenRadius = 20;
}

// One shower: the open drops on (1, 1), the garden drops a quarter turn apart, all of
// radius 20.
void QuarterTurnRain(TWorld& World, TScriptedRandom& Script) {
    Script.Then({0, 0, 0, 0});
    for (double Turn : {0.0, 0.25, 0.5, 0.75})
        Script.Then({Turn, 20});
    World.RainFood();
}

// What QuarterTurnRain leaves in a garden of centre (X, Y), its radius drawn from 0..Reach - 1:
// food 20 pixels below, right of, above and left of the centre, and on (1, 1).
std::function<void(const TWorld&, const TScriptedRandom&)> DropsAround(int X, int Y,
                                                                       std::uint32_t Reach) {
    return [=](const TWorld& World, const TScriptedRandom& Script) {
        EXPECT_EQ(Script.Ranges, (std::vector<std::uint32_t>{799, 599, 799, 599, Real, Reach, Real,
                                                             Reach, Real, Reach, Real, Reach}));
        EXPECT_EQ(test::CountPixels(World.Picture, FoodColor), 5);
        for (auto [DX, DY] : {std::pair{0, 20}, {20, 0}, {0, -20}, {-20, 0}})
            EXPECT_EQ(World.Picture.Pixel(X + DX, Y + DY), FoodColor) << X + DX << ", " << Y + DY;
    };
}

const TEffectCase EffectCases[] = {
    {"FoodEnergy10BooksPlus10OnFood", [](TConditions& C) { C.FoodEnergy = 10; },
     StepOne(200, 0, true), EnergyIs(210)},
    {"FoodEnergy0", [](TConditions& C) { C.FoodEnergy = 0; }, StepOne(200, 0, true), EnergyIs(200)},
    {"StepCost5", [](TConditions& C) { C.StepCost = 5; }, StepOne(200, 0, false), EnergyIs(195)},
    {"StepCost0KeepsTheEnergy", [](TConditions& C) { C.StepCost = 0; }, StepOne(200, 0, false),
     EnergyIs(200)},
    {"MaxEnergy230CutsFood", [](TConditions& C) { C.MaxEnergy = 230; }, StepOne(200, 0, true),
     EnergyIs(230)},
    {"MaxEnergy3000LetsEnergyPast1500", [](TConditions& C) { C.MaxEnergy = 3000; },
     StepOne(1480, 0, true), EnergyIs(1520)},
    {"Division300Over300Divides",
     [](TConditions& C) {
         C.DivisionAge = 300;
         C.DivisionEnergy = 300;
     },
     StepOne(302, 300, false, true), // after the step: age 301, energy 301
     [](const TWorld& World, const TScriptedRandom& Script) {
         EXPECT_EQ(World.CountBeasts(), 2);
         EXPECT_EQ(World.Beasts[1].Energy, 150); // 301 / 2 = 150.5, to even
         EXPECT_EQ(World.Beasts[1].Genes, TGenes{});
         EXPECT_EQ(Script.Ranges, Join({RainRanges(), {102}, DivisionRanges(), {102}}));
     }},
    {"Division300Over300NotAtAge300",
     [](TConditions& C) {
         C.DivisionAge = 300;
         C.DivisionEnergy = 300;
     },
     StepOne(1000, 299, false), EnergyIs(999)},
    {"Division300Over300NotAtEnergy300",
     [](TConditions& C) {
         C.DivisionAge = 300;
         C.DivisionEnergy = 300;
     },
     StepOne(301, 900, false), EnergyIs(300)},
    {"MutationStep0KeepsEveryGeneAndStillDraws", [](TConditions& C) { C.MutationStep = 0; },
     Divide(0), Divided(1, 10)},
    {"MutationStep5ChangesByUpToFive", [](TConditions& C) { C.MutationStep = 5; }, Divide(10),
     Divided(11, 15)},
    {"MutationStep5LowestChange", [](TConditions& C) { C.MutationStep = 5; }, Divide(0),
     Divided(11, 5)},
    {"SmallGardenGetsItsDrops", SmallGardenAt400x300, QuarterTurnRain, DropsAround(400, 300, 21)},
    // Each of the garden's values moved alone: none may leave the rain of the default garden.
    {"GardenXAloneMovesTheDrops", [](TConditions& C) { C.GardenX = 400; }, QuarterTurnRain,
     DropsAround(400, 100, 50)},
    {"GardenYAloneMovesTheDrops", [](TConditions& C) { C.GardenY = 300; }, QuarterTurnRain,
     DropsAround(100, 300, 50)},
    {"GardenRadiusAloneWidensTheDraw", [](TConditions& C) { C.GardenRadius = 20; }, QuarterTurnRain,
     DropsAround(100, 100, 21)},
    {"SmallGardenSeedsItsLastBeastInItsBox",
     [](TConditions& C) {
         SmallGardenAt400x300(C);
         C.SeedBeasts = 2;
     },
     [](TWorld& World, TScriptedRandom& Script) {
         Script.Then({0, 0, 0, 0, 39, 0}); // slot 1 at (5, 5); slot 2 at the box's corners
         Seed(World, Script);
     },
     [](const TWorld& World, const TScriptedRandom& Script) {
         EXPECT_EQ(Script.Ranges, (std::vector<std::uint32_t>{795, 595, 6, 40, 40, 6}));
         EXPECT_EQ(World.Beasts[1].X, 5);
         EXPECT_EQ(World.Beasts[2].X, 380);
         EXPECT_EQ(World.Beasts[2].Y, 319);
     }},
    {"OpenDrops0", [](TConditions& C) { C.OpenDrops = 0; },
     [](TWorld& World, TScriptedRandom&) { World.RainFood(); },
     [](const TWorld&, const TScriptedRandom& Script) {
         EXPECT_EQ(Script.Ranges,
                   (std::vector<std::uint32_t>{Real, 50, Real, 50, Real, 50, Real, 50}));
     }},
    {"GardenDrops0", [](TConditions& C) { C.GardenDrops = 0; },
     [](TWorld& World, TScriptedRandom&) { World.RainFood(); },
     [](const TWorld&, const TScriptedRandom& Script) {
         EXPECT_EQ(Script.Ranges, (std::vector<std::uint32_t>{799, 599, 799, 599}));
     }},
    {"ThreeOpenDropsOneGardenDrop",
     [](TConditions& C) {
         C.OpenDrops = 3;
         C.GardenDrops = 1;
     },
     [](TWorld& World, TScriptedRandom&) { World.RainFood(); },
     [](const TWorld&, const TScriptedRandom& Script) {
         EXPECT_EQ(Script.Ranges,
                   (std::vector<std::uint32_t>{799, 599, 799, 599, 799, 599, Real, 50}));
     }},
    {"SeedBeasts1IsTheGardenBeastAlone", [](TConditions& C) { C.SeedBeasts = 1; }, Seed,
     [](const TWorld& World, const TScriptedRandom& Script) {
         EXPECT_EQ(Script.Ranges, (std::vector<std::uint32_t>{40, 40, 6}));
         EXPECT_EQ(World.CountBeasts(), 1);
         EXPECT_EQ(World.Beasts[1].X, 80);
     }},
    {"SeedBeasts300FillsTheTable", [](TConditions& C) { C.SeedBeasts = 300; }, Seed,
     [](const TWorld& World, const TScriptedRandom& Script) {
         EXPECT_EQ(World.CountBeasts(), MaxBeasts);
         ASSERT_EQ(Script.Ranges.size(), 900u);
         EXPECT_EQ(std::vector<std::uint32_t>(Script.Ranges.begin(), Script.Ranges.begin() + 3),
                   (std::vector<std::uint32_t>{795, 595, 6}));
         EXPECT_EQ(std::vector<std::uint32_t>(Script.Ranges.end() - 6, Script.Ranges.end()),
                   (std::vector<std::uint32_t>{795, 595, 6, 40, 40, 6}));
     }},
    {"SeedEnergy7", [](TConditions& C) { C.SeedEnergy = 7; }, Seed,
     [](const TWorld& World, const TScriptedRandom&) {
         for (int Slot = 1; Slot <= SeedCount; ++Slot)
             EXPECT_EQ(World.Beasts[Slot].Energy, 7) << "slot " << Slot;
     }},
    {"Showers3OnANewWorld",
     [](TConditions& C) {
         C.Showers = 3;
         C.SeedBeasts = 1;
     },
     [](TWorld& World, TScriptedRandom&) { World.NewWorld(); },
     [](const TWorld&, const TScriptedRandom& Script) {
         EXPECT_EQ(Script.Ranges, Join({RainRanges(), RainRanges(), RainRanges(), {40, 40, 6}}));
     }},
    {"StatisticsGardenFollowsTheConditions", SmallGardenAt400x300,
     [](TWorld& World, TScriptedRandom&) {
         // On the edge, just outside it, and in the default garden only.
         Place(World, {Beast(420, 300), Beast(400, 280), Beast(421, 300), Beast(100, 100)});
     },
     [](const TWorld& World, const TScriptedRandom&) {
         const TStatistics Stats = MeasureWorld(World);
         EXPECT_EQ(Stats.Population, 4);
         EXPECT_EQ(Stats.InGarden, 2);
     }},
};

class ConditionEffect : public ::testing::TestWithParam<TEffectCase> {};

TEST_P(ConditionEffect, OnAHandBuiltWorld) {
    const TEffectCase& C = GetParam();
    TConditions Conditions;
    C.Set(Conditions);
    std::string Why;
    ASSERT_TRUE(CheckConditions(Conditions, Why)) << Why;
    TWorld World;
    TScriptedRandom Script;
    World.UseRandomSource(Script);
    World.SetConditions(Conditions);
    C.Run(World, Script);
    C.Expect(World, Script);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionEffect, ::testing::ValuesIn(EffectCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Back to the defaults ----

TEST(Conditions, BackAtTheDefaultsAWorldRunsAsOneThatNeverLeftThem) {
    // Catches a setting that outlives its condition, such as the default rain's shortcut.
    TWorld Plain(7), Changed(7);
    TConditions Other;
    Other.GardenX = 300;
    Other.GardenRadius = 80;
    Other.OpenDrops = 5;
    Other.FoodEnergy = 3;
    Changed.SetConditions(Other);
    Changed.SetConditions(TConditions{});
    for (TWorld* World : {&Plain, &Changed}) {
        World->NewWorld();
        for (int T = 0; T < 300; ++T)
            World->StepWorld();
    }
    EXPECT_EQ(test::TableDigest(Changed), test::TableDigest(Plain));
    EXPECT_EQ(test::PictureDigest(Changed.Picture), test::PictureDigest(Plain.Picture));
}

// ---- A run's record of its changes ----

TEST(RunConditions, ARunRecordsEachChangeWithItsTickAndANewWorldStartsTheRecordAfresh) {
    TRun Run(3);
    TConditions Poor;
    Poor.FoodEnergy = 10;
    Run.SetConditions(Poor); // before the new world: its start conditions, not a change
    Run.NewWorld();
    EXPECT_EQ(Run.StartConditions(), Poor);
    EXPECT_TRUE(Run.Changes().empty());

    Run.Step();
    Run.Step();
    TConditions Rich = Poor;
    Rich.FoodEnergy = 80;
    Run.SetConditions(Rich);
    Run.SetConditions(Rich); // the same again: nothing to record
    Run.Step();
    TConditions Calm = Rich;
    Calm.MutationStep = 0;
    Run.SetConditions(Calm);
    EXPECT_EQ(Run.Conditions(), Calm);
    EXPECT_EQ(Run.World().Conditions(), Calm);
    EXPECT_EQ(Run.Changes(), (std::vector<TConditionChange>{{2, Rich}, {3, Calm}}));
    EXPECT_EQ(Run.StartConditions(), Poor);
    // Ticks 1 and 2 ran poor, tick 3 rich (the change after tick 2), tick 4 on calm.
    const std::vector<TConditions> AtTick{Poor, Poor, Poor, Rich, Calm, Calm};
    for (std::uint64_t Tick = 0; Tick < AtTick.size(); ++Tick)
        EXPECT_EQ(Run.ConditionsAt(Tick), AtTick[Tick]) << "tick " << Tick;

    Run.NewWorld();
    EXPECT_TRUE(Run.Changes().empty());
    EXPECT_EQ(Run.StartConditions(), Calm);
}

TEST(RunConditions, AChangeTakesEffectFromTheNextTick) {
    // Two runs of one seed; one changes the food energy after tick 5. Up to tick 5 they are
    // the same; the change shows on the beasts' energy afterwards.
    TRun Same(11), Changed(11);
    for (TRun* Run : {&Same, &Changed}) {
        Run->NewWorld();
        for (int T = 0; T < 5; ++T)
            Run->Step();
    }
    EXPECT_EQ(test::TableDigest(Changed.World()), test::TableDigest(Same.World()));
    TConditions Rich;
    Rich.FoodEnergy = 400;
    Changed.SetConditions(Rich);
    EXPECT_EQ(test::TableDigest(Changed.World()), test::TableDigest(Same.World()));
    for (int T = 0; T < 200; ++T) {
        Same.Step();
        Changed.Step();
    }
    EXPECT_GT(Changed.Measure().EnergyMean, Same.Measure().EnergyMean);
}

// ---- What a user cannot run ----

struct TRefusalCase {
    const char* Name;
    std::function<void(TConditions&)> Set;
    const char* Why; // empty: accepted
};

void PrintTo(const TRefusalCase& C, std::ostream* Out) {
    *Out << C.Name;
}

const TRefusalCase RefusalCases[] = {
    {"Defaults", [](TConditions&) {}, ""},
    {"OpenDropsNegative", [](TConditions& C) { C.OpenDrops = -1; },
     "open-drops -1, allowed 0 to 1000"},
    {"GardenDropsPast1000", [](TConditions& C) { C.GardenDrops = 1001; },
     "garden-drops 1001, allowed 0 to 1000"},
    {"GardenRadius300", [](TConditions& C) { C.GardenRadius = 300; },
     "garden-radius 300, allowed 0 to 299"},
    {"GardenRadiusNegative", [](TConditions& C) { C.GardenRadius = -1; },
     "garden-radius -1, allowed 0 to 299"},
    {"GardenXPastTheField", [](TConditions& C) { C.GardenX = 800; },
     "garden-x 800, allowed 0 to 799"},
    {"GardenYNegative", [](TConditions& C) { C.GardenY = -5; }, "garden-y -5, allowed 0 to 599"},
    {"ShowersPastAMillion", [](TConditions& C) { C.Showers = 1000001; },
     "showers 1000001, allowed 0 to 1000000"},
    {"SeedBeasts0", [](TConditions& C) { C.SeedBeasts = 0; }, "seed-beasts 0, allowed 1 to 300"},
    {"SeedBeasts301", [](TConditions& C) { C.SeedBeasts = 301; },
     "seed-beasts 301, allowed 1 to 300"},
    {"SeedEnergy0", [](TConditions& C) { C.SeedEnergy = 0; }, "seed-energy 0, allowed 1 to 1500"},
    {"SeedEnergy1501", [](TConditions& C) { C.SeedEnergy = 1501; },
     "seed-energy 1501, allowed 1 to 1500"},
    {"FoodEnergy1501", [](TConditions& C) { C.FoodEnergy = 1501; },
     "food-energy 1501, allowed 0 to 1500"},
    {"StepCostNegative", [](TConditions& C) { C.StepCost = -1; },
     "step-cost -1, allowed 0 to 1500"},
    {"MaxEnergy0", [](TConditions& C) { C.MaxEnergy = 0; }, "max-energy 0, allowed 1 to 1000000"},
    {"DivisionAgePastAMillion", [](TConditions& C) { C.DivisionAge = 1000001; },
     "division-age 1000001, allowed 0 to 1000000"},
    {"DivisionEnergyNegative", [](TConditions& C) { C.DivisionEnergy = -1; },
     "division-energy -1, allowed 0 to 1000000"},
    {"MutationStep101", [](TConditions& C) { C.MutationStep = 101; },
     "mutation-step 101, allowed 0 to 100"},
    // The seeding box, centre - 20 .. centre + 19, leaves the seeding range 5..799 / 5..599.
    {"SeedingBoxLeftOfTheSeedingRange", [](TConditions& C) { C.GardenX = 24, C.GardenRadius = 0; },
     "garden-x 24, allowed 25 to 780 with garden-radius 0: the garden and the last seeded "
     "beast's box must lie inside the field"},
    {"SeedingBoxBelowTheField", [](TConditions& C) { C.GardenY = 581, C.GardenRadius = 0; },
     "garden-y 581, allowed 25 to 580 with garden-radius 0: the garden and the last seeded "
     "beast's box must lie inside the field"},
    // The disc, centre +- radius, leaves the field's columns 0..799 and rows 0..599.
    {"GardenDiscLeftOfTheField", [](TConditions& C) { C.GardenX = 30, C.GardenRadius = 31; },
     "garden-x 30, allowed 31 to 768 with garden-radius 31: the garden and the last seeded "
     "beast's box must lie inside the field"},
    {"GardenDiscBelowTheField",
     [](TConditions& C) { C.GardenX = 300, C.GardenY = 301, C.GardenRadius = 299; },
     "garden-y 301, allowed 299 to 300 with garden-radius 299: the garden and the last seeded "
     "beast's box must lie inside the field"},
    {"DefaultGardenOneColumnTooFarRight", [](TConditions& C) { C.GardenX = 751; },
     "garden-x 751, allowed 49 to 750 with garden-radius 49: the garden and the last seeded "
     "beast's box must lie inside the field"},
    // The tightest gardens that fit.
    {"LargestGardenTop",
     [](TConditions& C) { C.GardenX = 299, C.GardenY = 299, C.GardenRadius = 299; }, ""},
    {"LargestGardenBottom",
     [](TConditions& C) { C.GardenX = 500, C.GardenY = 300, C.GardenRadius = 299; }, ""},
    {"PointGardenTopLeft",
     [](TConditions& C) { C.GardenX = 25, C.GardenY = 25, C.GardenRadius = 0; }, ""},
    {"PointGardenBottomRight",
     [](TConditions& C) { C.GardenX = 780, C.GardenY = 580, C.GardenRadius = 0; }, ""},
};

class ConditionCheck : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(ConditionCheck, RefusesWhatAUserCannotRun) {
    const TRefusalCase& C = GetParam();
    TConditions Conditions;
    C.Set(Conditions);
    std::string Why;
    EXPECT_EQ(CheckConditions(Conditions, Why), std::string(C.Why).empty());
    EXPECT_EQ(Why, C.Why);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionCheck, ::testing::ValuesIn(RefusalCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ConditionTable, NamesAreUniqueAndEachFieldOnceWithItsDefaultInRange) {
    const TConditions Defaults;
    std::set<std::string_view> Names;
    std::vector<int TConditions::*> Fields;
    for (const TConditionInfo& Info : ConditionTable) {
        EXPECT_TRUE(Names.insert(Info.Name).second) << Info.Name;
        EXPECT_EQ(std::count(Fields.begin(), Fields.end(), Info.Field), 0) << Info.Name;
        Fields.push_back(Info.Field);
        EXPECT_LE(Info.Min, Defaults.*Info.Field) << Info.Name;
        EXPECT_GE(Info.Max, Defaults.*Info.Field) << Info.Name;
        EXPECT_EQ(FindCondition(Info.Name), &Info);
    }
    EXPECT_EQ(Fields.size(), sizeof(TConditions) / sizeof(int));
    // The conditions of a new world, and only they.
    for (const char* Name : {"showers", "seed-beasts", "seed-energy"})
        EXPECT_TRUE(FindCondition(Name)->NewWorld) << Name;
    EXPECT_EQ(std::count_if(ConditionTable.begin(), ConditionTable.end(),
                            [](const TConditionInfo& Info) { return Info.NewWorld; }),
              3);
}

struct TNearestCase {
    const char* Given;
    const char* Nearest;
};

class UnknownCondition : public ::testing::TestWithParam<TNearestCase> {};

TEST_P(UnknownCondition, NamesTheNearest) {
    const TNearestCase C = GetParam();
    EXPECT_EQ(FindCondition(C.Given), nullptr);
    EXPECT_EQ(NearestConditionName(C.Given), C.Nearest);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnknownCondition,
                         ::testing::Values(TNearestCase{"garden-radious", "garden-radius"},
                                           TNearestCase{"gardenx", "garden-x"},
                                           TNearestCase{"garden-z", "garden-x"},
                                           TNearestCase{"Food-Energy", "food-energy"},
                                           TNearestCase{"max_energy", "max-energy"},
                                           TNearestCase{"mutationstep", "mutation-step"},
                                           TNearestCase{"seed-beast", "seed-beasts"},
                                           TNearestCase{"shower", "showers"},
                                           TNearestCase{"", "showers"}));

} // namespace
} // namespace wimmelfeld

namespace wimmelfeld {
namespace {

// The first tick without a beast: none while beasts live, that tick once the last has died,
// 0 for a world that began without any, none again after "Neu" or beasts placed.
TEST(RunExtinction, IsTheFirstTickWithoutABeast) {
    TRun Run(7);
    TConditions Starving;
    Starving.FoodEnergy = 0;
    Run.SetConditions(Starving);
    Run.NewWorld();
    EXPECT_EQ(Run.ExtinctAt(), std::nullopt);
    std::uint64_t LastAlive = 0;
    while (Run.World().CountBeasts() > 0 && Run.Ticks() < 10'000) {
        LastAlive = Run.Ticks();
        Run.Step();
    }
    ASSERT_EQ(Run.World().CountBeasts(), 0);
    EXPECT_EQ(Run.ExtinctAt(), LastAlive + 1);
    for (int Tick = 0; Tick < 100; ++Tick)
        Run.Step();
    EXPECT_EQ(Run.ExtinctAt(), LastAlive + 1); // food alone changes nothing
    Run.NewWorld();
    EXPECT_EQ(Run.ExtinctAt(), std::nullopt);
}

// Which world since the random source was seeded: what says whether a seed alone makes it.
TEST(RunSeed, CountsTheNewWorldsSinceTheSeed) {
    TRun Run(7);
    EXPECT_EQ(Run.NewWorldsSinceSeed(), 0);
    Run.NewWorld();
    Run.NewWorld();
    EXPECT_EQ(Run.NewWorldsSinceSeed(), 2);
    Run.Randomize(9);
    EXPECT_EQ(Run.NewWorldsSinceSeed(), 0);
    Run.NewWorld();
    EXPECT_EQ(Run.NewWorldsSinceSeed(), 1);
}

} // namespace
} // namespace wimmelfeld
