// The rules of a valid world take whatever the world's own steps make: every slot and every
// measurement at every tick of whole runs, and the history that a run keeps through its
// halvings. A rule narrower than the steps (a border, a seeding range, the step length, the
// stride after a halving, the default energy cap under other conditions) shows here as the
// first tick that breaks it. What each rule refuses is the world file's fault table
// (tests/files/WorldFileFaultTest.cpp).
#include "ValidWorld.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace wimmelfeld::test {
namespace {

std::string PlainText(double Value) {
    return std::to_string(Value);
}

// Why the world at tick Tick breaks a rule: the first slot or measurement that does, or empty.
std::string Broken(const TWorld& World, std::uint64_t Tick, const TBeastLimits& Limits) {
    std::string Why;
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        if (!(B.Alive ? CheckLivingBeast(B, Tick, Limits, Why) : CheckEmptySlot(B, Limits, Why)))
            return "slot " + std::to_string(Slot) + ": " + Why;
    }
    if (!CheckStatistics(MeasureWorld(World), Limits, PlainText, Why))
        return "statistics: " + Why;
    return {};
}

struct TRunCase {
    const char* Name;
    std::uint32_t Seed;
    std::uint64_t Ticks;
    bool FullTable;         // else a new world
    TConditions Start = {}; // of the new world
};

TConditions With(std::function<void(TConditions&)> Change) {
    TConditions Conditions;
    Change(Conditions);
    return Conditions;
}

void PrintTo(const TRunCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ValidWorld : public testing::TestWithParam<TRunCase> {};

TEST_P(ValidWorld, TakesEveryTickOfARun) {
    const TRunCase& Case = GetParam();
    TWorld World(Case.Seed);
    World.SetConditions(Case.Start);
    World.NewWorld();
    const std::uint64_t First = Case.FullTable ? FullTableTicks : 0;
    if (Case.FullTable)
        Place(World, FullTable());
    // A small history, so that it halves every few rows.
    THistory History(8, 10);
    std::string Why;
    for (std::uint64_t Tick = First; Tick <= First + Case.Ticks; ++Tick) {
        if (Tick > First)
            World.StepWorld();
        const TBeastLimits Limits = BeastLimits(Case.Start, {}, Tick);
        ASSERT_EQ(Broken(World, Tick, Limits), "") << "tick " << Tick;
        if (History.Due(Tick)) {
            const TStatisticsRow Row{Case.Seed, Tick, MeasureWorld(World)};
            ASSERT_TRUE(CheckHistoryRow(Row, Tick, Limits, PlainText, Why))
                << "tick " << Tick << ": " << Why;
            History.Add(Row);
        }
        ASSERT_TRUE(CheckHistoryFit(History, Tick, Why)) << "tick " << Tick << ": " << Why;
    }
    EXPECT_GT(History.Stride(), History.BaseStride()) << "the history never halved";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidWorld,
    testing::Values(TRunCase{"NewWorldSeed1", 1, 20000, false},
                    TRunCase{"NewWorldSeed21", 21, 20000, false},
                    TRunCase{"FullTable", 6, 3000, true},
                    // Halves of energy 1 get Round(0.5) = 0.
                    TRunCase{"DivisionAtEnergy0", 2, 3000, false, With([](TConditions& C) {
                                 C.DivisionAge = 0;
                                 C.DivisionEnergy = 0;
                             })},
                    // Seeded beasts above the cap until they step.
                    TRunCase{"SeedEnergyAboveMaxEnergy", 3, 2000, false, With([](TConditions& C) {
                                 C.SeedEnergy = 1500;
                                 C.MaxEnergy = 100;
                             })},
                    TRunCase{"MaxEnergyRaised", 4, 5000, false, With([](TConditions& C) {
                                 C.MaxEnergy = 1000000;
                                 C.FoodEnergy = 1500;
                             })}),
    [](const testing::TestParamInfo<TRunCase>& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace wimmelfeld::test
