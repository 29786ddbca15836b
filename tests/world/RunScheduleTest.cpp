// A run's schedule of changes to come: each is made after its tick, as a caller that sets the
// conditions by hand after that tick's row makes it, whether the world is new, taken over or
// reseeded; the tick of a change is measured under the conditions it ran under.
#include "Digest.h"
#include "Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace wimmelfeld;

namespace {

// After tick Tick, Field set to Value.
struct TChange {
    std::uint64_t Tick;
    int TConditions::*Field;
    int Value;
};

enum class TStart { NewWorld, TakenOver, Reseeded };

struct TScheduleCase {
    const char* Label;
    TStart Start;
    std::uint64_t Before;         // ticks run before the schedule is given
    std::vector<TChange> Changes; // in the order of their ticks
    std::uint64_t Ticks;          // ticks run after it
    bool History;
};

void PrintTo(const TScheduleCase& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

constexpr std::uint32_t Seed = 21, NewSeed = 11;

// Case's run up to the schedule: a new world of Seed, Before ticks, then taken over as a saved
// world is (its own record handed back) or reseeded as --reseed does.
void Begin(TRun& Run, const TScheduleCase& Case) {
    Run.Randomize(Seed);
    Run.KeepHistory(Case.History);
    Run.NewWorld();
    for (std::uint64_t T = 0; T < Case.Before; ++T)
        Run.Step();
    if (Case.Start == TStart::TakenOver) {
        Run.TakeOver(Run.Seed(), Run.Ticks(), Run.History(), Run.StartConditions(), Run.Changes(),
                     Run.Lineage());
    } else if (Case.Start == TStart::Reseeded) {
        Run.Randomize(NewSeed);
        Run.TakeOver(NewSeed, Run.Ticks(), Run.History(), Run.Lineage());
    }
}

// The changes as TRun::Schedule takes them, each with the conditions it leaves in force.
std::vector<TConditionChange> Schedule(const TConditions& Start, const TScheduleCase& Case) {
    std::vector<TConditionChange> Result;
    TConditions InForce = Start;
    for (const TChange& Change : Case.Changes) {
        InForce.*Change.Field = Change.Value;
        Result.push_back({Change.Tick, InForce});
    }
    return Result;
}

void ExpectSameStatistics(const TStatistics& Got, const TStatistics& Expected, std::uint64_t Tick) {
    SCOPED_TRACE("tick " + std::to_string(Tick));
    EXPECT_EQ(Got.Population, Expected.Population);
    EXPECT_EQ(Got.InGarden, Expected.InGarden);
    EXPECT_EQ(Got.EnergyMean, Expected.EnergyMean);
    EXPECT_EQ(Got.GardenTurnMean, Expected.GardenTurnMean);
    EXPECT_EQ(Got.FieldTurnMean, Expected.FieldTurnMean);
    EXPECT_EQ(Got.GardenHabit, Expected.GardenHabit);
    EXPECT_EQ(Got.MrcaTick, Expected.MrcaTick);
}

class RunSchedule : public testing::TestWithParam<TScheduleCase> {};

TEST_P(RunSchedule, MakesEachChangeAfterItsTickAsAChangeByHandThere) {
    const TScheduleCase& Case = GetParam();
    TRun Scheduled, ByHand;
    Begin(Scheduled, Case);
    Begin(ByHand, Case);
    const std::vector<TConditionChange> Changes = Schedule(Scheduled.Conditions(), Case);
    const std::vector<TConditionChange> Earlier = Scheduled.Changes();

    // By hand: each change after its tick has been measured, those of the first tick at once.
    auto Next = Changes.begin();
    const auto MakeDue = [&] {
        const TStatistics Before = ByHand.Measure();
        for (; Next != Changes.end() && Next->Tick == ByHand.Ticks(); ++Next)
            ByHand.SetConditions(Next->Conditions);
        return Before;
    };
    const TStatistics FirstRow = MakeDue();
    Scheduled.Schedule(Changes);
    ExpectSameStatistics(Scheduled.Measure(), FirstRow, Scheduled.Ticks());
    EXPECT_EQ(Scheduled.Conditions(), ByHand.Conditions());
    for (std::uint64_t T = 0; T < Case.Ticks; ++T) {
        ASSERT_TRUE(Scheduled.Step());
        ASSERT_TRUE(ByHand.Step());
        const TStatistics Row = MakeDue();
        ExpectSameStatistics(Scheduled.Measure(), Row, Scheduled.Ticks());
        ASSERT_EQ(Scheduled.Conditions(), ByHand.Conditions()) << "after tick " << ByHand.Ticks();
    }

    EXPECT_TRUE(Scheduled.Scheduled().empty());
    EXPECT_EQ(test::TableDigest(Scheduled.World()), test::TableDigest(ByHand.World()));
    EXPECT_EQ(test::PictureDigest(Scheduled.World().Picture),
              test::PictureDigest(ByHand.World().Picture));
    // Recorded at the ticks of the schedule, after what came before it; a change to the
    // conditions in force records nothing.
    std::vector<TConditionChange> Expected = Earlier;
    TConditions InForce = Earlier.empty() ? Scheduled.StartConditions() : Earlier.back().Conditions;
    for (const TConditionChange& Change : Changes) {
        if (Change.Conditions != InForce)
            Expected.push_back(Change);
        InForce = Change.Conditions;
    }
    EXPECT_EQ(Scheduled.Changes(), Expected);
    EXPECT_EQ(ByHand.Changes(), Expected);
    // In force from the tick after its own: the last of those at one tick.
    for (std::size_t I = 0; I < Changes.size(); ++I) {
        if (I + 1 == Changes.size() || Changes[I + 1].Tick != Changes[I].Tick) {
            EXPECT_EQ(Scheduled.ConditionsAt(Changes[I].Tick + 1), Changes[I].Conditions)
                << "after tick " << Changes[I].Tick;
        }
    }
}

const TScheduleCase ScheduleCases[] = {
    {"OneChangeMidway", TStart::NewWorld, 0, {{50, &TConditions::GardenRadius, 80}}, 120, false},
    {"OneChangeMidwayWithHistory",
     TStart::NewWorld,
     0,
     {{50, &TConditions::GardenRadius, 80}},
     120,
     true},
    {"AtTheFirstTick",
     TStart::NewWorld,
     0,
     {{0, &TConditions::GardenRadius, 80}, {40, &TConditions::GardenX, 200}},
     100,
     false},
    {"TwoAtOneTick",
     TStart::NewWorld,
     0,
     {{30, &TConditions::GardenRadius, 80}, {30, &TConditions::GardenX, 200}},
     80,
     false},
    {"AtTheLastTick", TStart::NewWorld, 0, {{60, &TConditions::GardenRadius, 20}}, 60, false},
    {"ToWhatIsInForce",
     TStart::NewWorld,
     0,
     {{20, &TConditions::GardenRadius, TConditions().GardenRadius},
      {40, &TConditions::FoodEnergy, 60}},
     60,
     false},
    {"OnATakenOverWorld",
     TStart::TakenOver,
     70,
     {{70, &TConditions::FoodEnergy, 60}, {100, &TConditions::GardenRadius, 80}},
     60,
     false},
    {"OnAReseededWorld",
     TStart::Reseeded,
     70,
     {{70, &TConditions::GardenRadius, 80}, {90, &TConditions::GardenY, 300}},
     60,
     true},
    {"None", TStart::Reseeded, 30, {}, 40, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, RunSchedule, testing::ValuesIn(ScheduleCases),
                         [](const testing::TestParamInfo<TScheduleCase>& Info) {
                             return std::string(Info.param.Label);
                         });

TEST(RunSchedule, IsReplacedByTheNextAndDroppedByANewWorld) {
    TRun Run(4);
    Run.NewWorld();
    TConditions Rich;
    Rich.FoodEnergy = 80;
    TConditions Poor;
    Poor.FoodEnergy = 10;
    Run.Schedule({{5, Rich}, {9, Poor}});
    Run.Schedule({{7, Poor}});
    ASSERT_EQ(Run.Scheduled().size(), 1u);
    for (int T = 0; T < 10; ++T)
        Run.Step();
    EXPECT_EQ(Run.Changes(), (std::vector<TConditionChange>{{7, Poor}}));

    Run.Schedule({{12, Rich}});
    Run.NewWorld();
    EXPECT_TRUE(Run.Scheduled().empty());
    for (int T = 0; T < 15; ++T)
        Run.Step();
    EXPECT_TRUE(Run.Changes().empty());
    EXPECT_EQ(Run.Conditions(), Poor);
}

} // namespace
