// The statistics row: the means and their format, empty regions, the empty world.
#include "StatisticsCsv.h"
#include "Run.h"
#include "TestWorld.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace wimmelfeld::test {
namespace {

// Two hand-made beasts whose shares differ from turn to turn, so that a mean over the wrong
// beasts, a turn column out of place or a rounding other than "%.2f" shows in the text.
class StatisticsRowOfAWorld : public testing::Test {
protected:
    // The next beast of the table, heading 1 and of age 0.
    void Place(int X, int Y, int Generation, int Energy, const TGenes& Genes) {
        TBeast B = wimmelfeld::test::Beast(X, Y, 1, Energy, 0, Genes);
        B.Generation = Generation;
        wimmelfeld::test::PlaceBeast(World, B);
    }
    TWorld World;
};

TEST_F(StatisticsRowOfAWorld, GivesCountsAndMeansWithTwoDecimals) {
    Place(149, 100, 3, 200, TGenes{{0, 0, 0, 0, 0, 0}});  // in the garden; 17 x 6 of 102
    Place(150, 100, 2, 201, TGenes{{0, 1, 0, 0, 0, -1}}); // outside; 15, 31, 15, 15, 15, 8
    // turn1 = (17/102 + 15/99) / 2 x 100 = 15.909..., turn2 = (17/102 + 31/99) / 2 x 100 =
    // 23.989..., turn6 = (17/102 + 8/99) / 2 x 100 = 12.373... The garden's beast ties all six
    // turns, the field's holds turn 2 most likely; the field's angle is (15 x 60 + 31 x 120 +
    // 15 x 180 + 15 x 120 + 15 x 60) / 99 = 101.21... degrees. A bare world keeps no lineage.
    EXPECT_EQ(StatisticsRow(4294967295u, 7, MeasureWorld(World)),
              "4294967295,7,2,1,3,2.50,200.50,15.91,23.99,15.91,15.91,15.91,12.37,"
              "16.67,16.67,16.67,16.67,16.67,16.67,15.15,31.31,15.15,15.15,15.15,8.08,"
              "16.67,16.67,16.67,16.67,16.67,16.67,0.00,100.00,0.00,0.00,0.00,0.00,"
              "90.00,101.21,\n");
}

TEST_F(StatisticsRowOfAWorld, LeavesTheMeansEmptyWithoutBeasts) {
    EXPECT_EQ(StatisticsRow(5, 12, MeasureWorld(World)),
              "5,12,0,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n");
}

TEST_F(StatisticsRowOfAWorld, LeavesTheTurnsOfARegionWithoutBeastsEmpty) {
    Place(100, 51, 1, 9, TGenes{{0, 1, 0, 0, 0, -1}}); // on the garden's upper edge
    EXPECT_EQ(StatisticsRow(1, 2, MeasureWorld(World)),
              "1,2,1,1,1,1.00,9.00,15.15,31.31,15.15,15.15,15.15,8.08,"
              "15.15,31.31,15.15,15.15,15.15,8.08,,,,,,,0.00,100.00,0.00,0.00,0.00,0.00,,,,,,,"
              "101.21,,\n");
}

TEST_F(StatisticsRowOfAWorld, SharesStaySoundAtExtremeGenes) {
    // 2^5000 and 2^-5000 alone are infinity and zero; the shares are 100 and 0 either way.
    Place(10, 10, 1, 1, TGenes{{5000, -5000, 0, 0, 0, 0}});
    EXPECT_EQ(StatisticsRow(0, 0, MeasureWorld(World)),
              "0,0,1,0,1,1.00,1.00,100.00,0.00,0.00,0.00,0.00,0.00,,,,,,,"
              "100.00,0.00,0.00,0.00,0.00,0.00,,,,,,,100.00,0.00,0.00,0.00,0.00,0.00,,60.00,\n");
}

// The columns after field_turn6 from hand-made statistics: the habit shares of each region,
// empty without beasts there or where they are unknown; the angles from the turn means alone;
// mrca_tick where there is one.
struct THabitRowCase {
    const char* Name;
    int Population, InGarden;
    bool HabitsKnown;
    std::optional<std::uint64_t> MrcaTick;
    std::string Text; // the row's columns from garden_habit1 on, its LF included
};

void PrintTo(const THabitRowCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class HabitColumns : public testing::TestWithParam<THabitRowCase> {};

TEST_P(HabitColumns, FollowTheTurnMeansInTheirOrder) {
    const THabitRowCase& Case = GetParam();
    TStatistics S;
    S.Population = Case.Population;
    S.InGarden = Case.InGarden;
    S.GenerationMax = 1;
    S.GenerationMean = 1;
    S.EnergyMean = 100;
    S.TurnMean = {20, 20, 20, 20, 10, 10};
    // 114 degrees: (10 x 60 + 20 x 120 + 30 x 180 + 20 x 120 + 10 x 60) / 100
    S.GardenTurnMean = {10, 20, 30, 20, 10, 10};
    // 30.45 degrees: (50.25 x 60 + 0.25 x 120) / 100
    S.FieldTurnMean = {50.25, 0.25, 0, 0, 0, 49.5};
    // a tie of three in the garden; the field's thirds end in 3 and 7 when rounded
    S.GardenHabit = {100.0 / 3, 0, 100.0 / 3, 0, 0, 100.0 / 3};
    S.FieldHabit = {200.0 / 3, 0, 0, 0, 0, 100.0 / 3};
    S.HabitsKnown = Case.HabitsKnown;
    S.MrcaTick = Case.MrcaTick;
    const std::string Row = StatisticsRow(3, 900, S);
    std::size_t Start = 0;
    for (int Comma = 0; Comma < 25; ++Comma)
        Start = Row.find(',', Start) + 1;
    EXPECT_EQ(Row.substr(Start), Case.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HabitColumns,
    testing::Values(
        THabitRowCase{"BothRegions", 3, 1, true, 850,
                      "33.33,0.00,33.33,0.00,0.00,33.33,66.67,0.00,0.00,0.00,0.00,33.33,"
                      "114.00,30.45,850\n"},
        THabitRowCase{"AncestorAtTickZero", 3, 1, true, 0,
                      "33.33,0.00,33.33,0.00,0.00,33.33,66.67,0.00,0.00,0.00,0.00,33.33,"
                      "114.00,30.45,0\n"},
        THabitRowCase{"HabitsUnknown", 3, 1, false, std::nullopt, ",,,,,,,,,,,,114.00,30.45,\n"},
        THabitRowCase{"NobodyInTheGarden", 3, 0, true, 900,
                      ",,,,,,66.67,0.00,0.00,0.00,0.00,33.33,,30.45,900\n"},
        THabitRowCase{"NobodyOnTheField", 3, 3, true, std::nullopt,
                      "33.33,0.00,33.33,0.00,0.00,33.33,,,,,,,114.00,,\n"},
        THabitRowCase{"UnknownInAnEmptyWorld", 0, 0, false, std::nullopt, ",,,,,,,,,,,,,,\n"}),
    [](const testing::TestParamInfo<THabitRowCase>& Info) { return std::string(Info.param.Name); });

// The condition columns: only conditions that left their default somewhere, in the table's
// order whatever the order they were met in, each with the value in force at the row.
TEST(ConditionColumns, NameWhatDiffersFromTheDefaultsAndGiveTheValueInForce) {
    const TStatisticsRow Row{5, 12, MeasureWorld(TWorld())};
    const std::string Plain = StatisticsRow(Row);
    TConditionColumns Columns;
    Columns.Add(TConditions{});
    EXPECT_TRUE(Columns.Empty());
    EXPECT_EQ(Columns.Header(), StatisticsHeader);
    EXPECT_EQ(Columns.Row(Row, TConditions{}), Plain);

    TRun Run(5);
    TConditions Changed;
    Changed.MutationStep = 0;
    Run.SetConditions(Changed);
    Run.NewWorld();
    Run.Step();
    Changed.GardenRadius = 20;
    Run.SetConditions(Changed);
    Changed.GardenRadius = 49; // back at the default, and still a column: it changed
    Run.SetConditions(Changed);
    Columns.Add(Run);
    EXPECT_FALSE(Columns.Empty());
    EXPECT_EQ(Columns.Header(), std::string(StatisticsHeader) + ",garden-radius,mutation-step");
    TConditions InForce;
    InForce.GardenRadius = 80;
    EXPECT_EQ(Columns.Row(Row, InForce), Plain.substr(0, Plain.size() - 1) + ",80,1\n");
}

} // namespace
} // namespace wimmelfeld::test
