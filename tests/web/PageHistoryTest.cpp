// The history's columns, the page's chart's data: the rows up to now as numbers, NaN where the
// saved history leaves a field empty, the marks, and a counter that moves only with them.
#include "PageHistory.h"

#include "HistoryRows.h"
#include "Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wimmelfeld {
namespace {

using C = TPageColumn;

// Value, or NaN where Shown is false: the column's value for a row.
double Or(bool Shown, double Value) {
    return Shown ? Value : TPageHistory::NaN;
}

void ExpectSame(double Actual, double Expected, const std::string& What) {
    if (std::isnan(Expected))
        EXPECT_TRUE(std::isnan(Actual)) << What << ": " << Actual;
    else
        EXPECT_EQ(Actual, Expected) << What;
}

// Every column of Columns holds what Rows hold, row by row.
void ExpectColumnsOf(const TPageHistory& Columns, const std::vector<TStatisticsRow>& Rows) {
    ASSERT_EQ(Columns.RowCount(), Rows.size());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const TStatistics& S = Rows[I].Stats;
        const std::string Row = "row " + std::to_string(I);
        ExpectSame(Columns.Column(C::Tick)[I], double(Rows[I].Tick), Row + " tick");
        ExpectSame(Columns.Column(C::Population)[I], S.Population, Row + " population");
        ExpectSame(Columns.Column(C::InGarden)[I], S.InGarden, Row + " in_garden");
        const bool Garden = S.InGarden > 0, Field = S.OnField() > 0;
        for (int K = 1; K <= GeneCount; ++K) {
            const std::size_t T = std::size_t(K - 1);
            const std::string Turn = Row + " turn " + std::to_string(K);
            ExpectSame(Columns.Column(C::GardenTurn, K)[I], Or(Garden, S.GardenTurnMean[T]),
                       Turn + " garden");
            ExpectSame(Columns.Column(C::FieldTurn, K)[I], Or(Field, S.FieldTurnMean[T]),
                       Turn + " field");
            ExpectSame(Columns.Column(C::GardenHabit, K)[I],
                       Or(Garden && S.HabitsKnown, S.GardenHabit[T]), Turn + " garden habit");
            ExpectSame(Columns.Column(C::FieldHabit, K)[I],
                       Or(Field && S.HabitsKnown, S.FieldHabit[T]), Turn + " field habit");
        }
        ExpectSame(Columns.Column(C::GardenAngle)[I],
                   Or(Garden, MeanTurningAngle(S.GardenTurnMean)), Row + " garden angle");
        ExpectSame(Columns.Column(C::FieldAngle)[I], Or(Field, MeanTurningAngle(S.FieldTurnMean)),
                   Row + " field angle");
    }
}

TEST(PageHistory, HoldTheRowsUpToNowAndMoveTheirCounterOnlyWithThem) {
    TRun Run(9);
    TPageHistory Columns;
    Columns.Update(Run); // before the first "Neu": no rows, nothing new
    EXPECT_EQ(Columns.RowCount(), 0u);
    EXPECT_EQ(Columns.Version(), 0u);
    EXPECT_TRUE(std::isnan(Columns.MrcaTick()));

    Run.NewWorld();
    for (int Tick = 0; Tick < 1050; ++Tick)
        ASSERT_TRUE(Run.Step());
    Columns.Update(Run);
    const std::vector<TStatisticsRow> Rows = RowsUpToNow(Run);
    ASSERT_EQ(Rows.back().Tick, 1050u); // the history's rows and one measured now
    ExpectColumnsOf(Columns, Rows);
    EXPECT_TRUE(Columns.Changes().empty());
    const std::uint32_t Shown = Columns.Version();
    EXPECT_GT(Shown, 0u);

    Columns.Update(Run); // nothing ran
    EXPECT_EQ(Columns.Version(), Shown);
    // A new world's condition changes nothing the chart shows: no mark, no new version.
    TConditions Next = Run.Conditions();
    Next.SeedBeasts = 5;
    Run.SetConditions(Next);
    Columns.Update(Run);
    EXPECT_EQ(Columns.Version(), Shown);
    EXPECT_TRUE(Columns.Changes().empty());

    // A change of the running world at the same tick: its mark is new, the ticks are not.
    Next.GardenRadius = 30;
    Run.SetConditions(Next);
    Columns.Update(Run);
    EXPECT_EQ(Columns.Version(), Shown + 1);
    ASSERT_EQ(Columns.Changes().size(), 1u);
    EXPECT_EQ(Columns.Changes()[0], 1050.0);

    ASSERT_TRUE(Run.Step());
    Columns.Update(Run);
    EXPECT_EQ(Columns.Version(), Shown + 2);
    EXPECT_EQ(Columns.Column(C::Tick).back(), 1051.0);

    // "Neu" starts the rows again at tick 0, without the old world's marks.
    Run.NewWorld();
    Columns.Update(Run);
    EXPECT_EQ(Columns.Version(), Shown + 3);
    ExpectColumnsOf(Columns, RowsUpToNow(Run));
    EXPECT_TRUE(Columns.Changes().empty());
}

// Rows of a saved history with gaps: an empty garden, an empty world, habits unknown, and the
// common ancestor coming and going.
TEST(PageHistory, LeaveGapsWhereTheSavedHistoryIsEmptyAndMarkTheNewAncestors) {
    const auto Row = [](std::uint64_t Tick, int Population, int InGarden, bool HabitsKnown,
                        std::optional<std::uint64_t> Mrca) {
        TStatisticsRow R{3, Tick, {}};
        R.Stats.Population = Population;
        R.Stats.InGarden = InGarden;
        R.Stats.HabitsKnown = HabitsKnown;
        R.Stats.MrcaTick = Mrca;
        for (int K = 0; K < GeneCount; ++K) {
            R.Stats.GardenTurnMean[std::size_t(K)] = 10 + K;
            R.Stats.FieldTurnMean[std::size_t(K)] = 20 - K;
            R.Stats.GardenHabit[std::size_t(K)] = K == 2 ? 100 : 0;
            R.Stats.FieldHabit[std::size_t(K)] = K == 5 ? 100 : 0;
        }
        return R;
    };
    const std::vector<TStatisticsRow> Rows = {
        Row(0, 3, 0, false, std::nullopt),  // no one in the garden, habits unknown
        Row(100, 2, 2, true, 40),           // no one on the open field; an ancestor at last
        Row(200, 0, 0, true, std::nullopt), // extinct: every turn a gap
        Row(300, 1, 0, true, 250),          // a new ancestor after none
        Row(400, 1, 0, true, 250),          // the same one: no mark
    };
    THistory History;
    std::string Why;
    ASSERT_TRUE(History.Restore(History.BaseStride(), Rows, Why)) << Why;
    TRun Run;
    Run.TakeOver(3, 400, History);

    TPageHistory Columns;
    Columns.Update(Run);
    ExpectColumnsOf(Columns, Rows);
    ASSERT_EQ(Columns.Coalescences().size(), 2u);
    EXPECT_EQ(Columns.Coalescences()[0], 100.0);
    EXPECT_EQ(Columns.Coalescences()[1], 300.0);
    EXPECT_EQ(Columns.MrcaTick(), 250.0);
}

// The ancestor beside the chart is the one of the run now, past the history's last row: none
// yet in a young world, one after a sweep under a small garden.
TEST(PageHistory, NameTheCommonAncestorOfTheRunNow) {
    TRun Young(7);
    Young.NewWorld();
    for (int Tick = 0; Tick < 3000; ++Tick)
        ASSERT_TRUE(Young.Step());
    TPageHistory Columns;
    Columns.Update(Young);
    EXPECT_TRUE(std::isnan(Columns.MrcaTick()));

    TRun Swept(7);
    TConditions Small;
    Small.GardenRadius = 20;
    Swept.SetConditions(Small);
    Swept.NewWorld();
    for (int Tick = 0; Tick < 60037; ++Tick)
        ASSERT_TRUE(Swept.Step());
    ASSERT_NE(Swept.Ticks() % Swept.History().Stride(), 0u); // past the history's last row
    const std::optional<std::uint64_t> Mrca = Swept.Measure().MrcaTick;
    ASSERT_TRUE(Mrca.has_value());
    Columns.Update(Swept);
    EXPECT_EQ(Columns.MrcaTick(), double(*Mrca));
}

} // namespace
} // namespace wimmelfeld
