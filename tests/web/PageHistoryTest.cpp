// The history as the page's chart shows it: the rows up to now as the figure's lines for a turn
// view (NaN where a line has a gap), the axes, the angle's title, the marks, and a counter that
// moves only with them.
#include "PageHistory.h"

#include "HistoryRows.h"
#include "Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace wimmelfeld {
namespace {

using figure::TTurnMeasure;
using figure::TTurnView;

constexpr double PlotHeight = 150;

bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

// History holds the ticks of Rows and every shown panel's lines as figure/ makes them for
// View, with figure/'s axes and angle title.
void ExpectLinesOf(const TPageHistory& History, const std::vector<TStatisticsRow>& Rows,
                   TTurnView View) {
    const std::size_t N = Rows.size();
    ASSERT_EQ(History.RowCount(), N);
    ASSERT_EQ(History.LineCounts().size(), figure::ShownPanelCount(View));
    std::vector<double> Expected;
    for (const TStatisticsRow& Row : Rows)
        Expected.push_back(double(Row.Tick));
    for (std::size_t P = 0; P < figure::ShownPanelCount(View); ++P) {
        const auto Lines = figure::PanelValues(Rows, figure::TFigurePanel(P), View);
        EXPECT_EQ(History.LineCounts()[P], int(Lines.size())) << "panel " << P;
        for (const std::vector<double>& Line : Lines)
            Expected.insert(Expected.end(), Line.begin(), Line.end());
    }
    ASSERT_EQ(History.Values().size(), Expected.size());
    for (std::size_t I = 0; I < Expected.size(); ++I)
        EXPECT_TRUE(SameBits(History.Values()[I], Expected[I]))
            << "value " << I << " (row " << I % std::max<std::size_t>(N, 1)
            << "): " << History.Values()[I] << " for " << Expected[I];
    const figure::TRowsExtent Extent = figure::RowsExtent(Rows);
    const auto [Min, Max] = figure::TickRange(Extent.FirstTick, Extent.LastTick);
    EXPECT_EQ(History.TickMin(), Min);
    EXPECT_EQ(History.TickMax(), Max);
    EXPECT_EQ(History.Axes(), figure::ValueAxes(Extent.MostCount, PlotHeight));
    EXPECT_EQ(History.AngleTitle(),
              N == 0 ? figure::AngleTitle() : figure::AngleTitle(Rows.back()));
}

TEST(PageHistory, HoldsTheFiguresLinesUpToNowAndMovesItsCounterOnlyWithThem) {
    TRun Run(9);
    TPageHistory History;
    History.Update(Run, {}, PlotHeight); // before the first "Neu": no rows, nothing new
    EXPECT_EQ(History.RowCount(), 0u);
    EXPECT_TRUE(std::isnan(History.MrcaTick()));

    Run.NewWorld();
    for (int Tick = 0; Tick < 1050; ++Tick)
        ASSERT_TRUE(Run.Step());
    History.Update(Run, {}, PlotHeight);
    const std::vector<TStatisticsRow> Rows = RowsUpToNow(Run);
    ASSERT_EQ(Rows.back().Tick, 1050u); // the history's rows and one measured now
    ExpectLinesOf(History, Rows, {});
    EXPECT_TRUE(History.Changes().empty());
    const std::uint32_t Shown = History.Version();

    History.Update(Run, {}, PlotHeight); // nothing ran
    EXPECT_EQ(History.Version(), Shown);
    // Another view of the same rows is new; the same view again is not.
    const TTurnView Pooled{TTurnMeasure::Shares, true};
    History.Update(Run, Pooled, PlotHeight);
    EXPECT_EQ(History.Version(), Shown + 1);
    ExpectLinesOf(History, Rows, Pooled);
    History.Update(Run, Pooled, PlotHeight);
    EXPECT_EQ(History.Version(), Shown + 1);

    // A new world's condition changes nothing the chart shows: no mark, no new version.
    TConditions Next = Run.Conditions();
    Next.SeedBeasts = 5;
    Run.SetConditions(Next);
    History.Update(Run, Pooled, PlotHeight);
    EXPECT_EQ(History.Version(), Shown + 1);
    EXPECT_TRUE(History.Changes().empty());
    // A change of the running world at the same tick: its mark is new, the ticks are not.
    Next.GardenRadius = 30;
    Run.SetConditions(Next);
    History.Update(Run, Pooled, PlotHeight);
    EXPECT_EQ(History.Version(), Shown + 2);
    ASSERT_EQ(History.Changes().size(), 1u);
    EXPECT_EQ(History.Changes()[0], 1050.0);

    ASSERT_TRUE(Run.Step());
    History.Update(Run, Pooled, PlotHeight);
    EXPECT_EQ(History.Version(), Shown + 3);
    EXPECT_EQ(History.Values()[History.RowCount() - 1], 1051.0); // the last tick

    // "Neu" starts the rows again at tick 0, without the old world's marks.
    Run.NewWorld();
    History.Update(Run, {}, PlotHeight);
    EXPECT_EQ(History.Version(), Shown + 4);
    ExpectLinesOf(History, RowsUpToNow(Run), {});
    EXPECT_TRUE(History.Changes().empty());
}

// Rows of a saved history with gaps: an empty garden, an empty world, habits unknown, and the
// common ancestor coming and going.
TEST(PageHistory, LeavesGapsWhereTheRowsHaveNoValueAndMarksTheNewAncestors) {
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
    THistory Saved;
    std::string Why;
    ASSERT_TRUE(Saved.Restore(Saved.BaseStride(), Rows, Why)) << Why;
    TRun Run;
    Run.TakeOver(3, 400, Saved);

    for (const TTurnView View : {TTurnView{}, TTurnView{TTurnMeasure::Shares, false}}) {
        TPageHistory History;
        History.Update(Run, View, PlotHeight);
        ExpectLinesOf(History, Rows, View);
        // The garden's first line (after the ticks and the population's two): a gap where the
        // garden holds no beast, and for shares where the habits are unknown.
        const std::span<const double> Garden =
            History.Values().subspan(3 * Rows.size(), Rows.size());
        EXPECT_TRUE(std::isnan(Garden[0]));
        EXPECT_FALSE(std::isnan(Garden[1]));
        EXPECT_TRUE(std::isnan(Garden[2]));
        ASSERT_EQ(History.Coalescences().size(), 2u);
        EXPECT_EQ(History.Coalescences()[0], 100.0);
        EXPECT_EQ(History.Coalescences()[1], 300.0);
        EXPECT_EQ(History.MrcaTick(), 250.0);
    }
}

// The ancestor beside the chart is the one of the run now, past the history's last row: none
// yet in a young world, one after a sweep under a small garden.
TEST(PageHistory, NamesTheCommonAncestorOfTheRunNow) {
    TRun Young(7);
    Young.NewWorld();
    for (int Tick = 0; Tick < 3000; ++Tick)
        ASSERT_TRUE(Young.Step());
    TPageHistory History;
    History.Update(Young, {}, PlotHeight);
    EXPECT_TRUE(std::isnan(History.MrcaTick()));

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
    History.Update(Swept, {}, PlotHeight);
    EXPECT_EQ(History.MrcaTick(), double(*Mrca));
}

} // namespace
} // namespace wimmelfeld
