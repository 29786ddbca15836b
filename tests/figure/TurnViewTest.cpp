// What the turn panels show of a row under each view, worked by hand: the means or the habit
// shares, six turns or the pooled four, the gaps of empty regions and unknown habits, and the
// shares stacked to 100 % (medians scaled, a stand-in where they sum to 0).
#include "TurnView.h"
#include "SeedSummary.h"
#include "StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace wimmelfeld::figure::test {
namespace {

using wimmelfeld::test::MakeRow;
using wimmelfeld::test::WithSeed;

using figure::TRegion;
using figure::TTurnMeasure;
using figure::TTurnValues;
using figure::TTurnView;

constexpr TTurnView Means{TTurnMeasure::Means, false};
constexpr TTurnView Shares{TTurnMeasure::Shares, false};
constexpr TTurnView PooledMeans{TTurnMeasure::Means, true};
constexpr TTurnView PooledShares{TTurnMeasure::Shares, true};

// Garden means 10 + k (MakeRow), field means 20 + k; a garden of habits 60, 180 and 300 Grad
// and a field of straight runners.
TStatisticsRow HabitRow(int InGarden = 2, int Population = 5) {
    TStatisticsRow Row = MakeRow(0, Population, InGarden);
    Row.Stats.GardenHabit = {50, 0, 25, 0, 25, 0};
    Row.Stats.FieldHabit = {0, 0, 0, 0, 0, 100};
    return Row;
}

TStatisticsRow Unknown(TStatisticsRow Row) {
    Row.Stats.HabitsKnown = false;
    Row.Stats.GardenHabit = {};
    Row.Stats.FieldHabit = {};
    return Row;
}

struct TValuesCase {
    const char* Name;
    TStatisticsRow Row;
    TRegion Region;
    TTurnView View;
    std::optional<TTurnValues> Expected;
};

void PrintTo(const TValuesCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class TurnValues : public testing::TestWithParam<TValuesCase> {};

TEST_P(TurnValues, AreTheRegionsMeansOrSharesSixOrPooled) {
    const TValuesCase& Case = GetParam();
    const auto Values = figure::TurnValues(Case.Row, Case.Region, Case.View);
    ASSERT_EQ(Values.has_value(), Case.Expected.has_value());
    if (!Values)
        return;
    for (std::size_t K = 0; K < GeneCount; ++K)
        EXPECT_DOUBLE_EQ((*Values)[K], (*Case.Expected)[K]) << "line " << K;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnValues,
    testing::Values(
        TValuesCase{"GardenMeans", HabitRow(), TRegion::Garden, Means,
                    TTurnValues{10, 11, 12, 13, 14, 15}},
        TValuesCase{"FieldMeans", HabitRow(), TRegion::Field, Means,
                    TTurnValues{20, 21, 22, 23, 24, 25}},
        TValuesCase{"GardenShares", HabitRow(), TRegion::Garden, Shares,
                    TTurnValues{50, 0, 25, 0, 25, 0}},
        TValuesCase{"FieldShares", HabitRow(), TRegion::Field, Shares,
                    TTurnValues{0, 0, 0, 0, 0, 100}},
        // 60 with 300, 120 with 240, then 180 and 360; the last two lines unused
        TValuesCase{"GardenMeansPooled", HabitRow(), TRegion::Garden, PooledMeans,
                    TTurnValues{10 + 14, 11 + 13, 12, 15, 0, 0}},
        TValuesCase{"GardenSharesPooled", HabitRow(), TRegion::Garden, PooledShares,
                    TTurnValues{75, 0, 25, 0, 0, 0}},
        TValuesCase{"FieldSharesPooled", HabitRow(), TRegion::Field, PooledShares,
                    TTurnValues{0, 0, 0, 100, 0, 0}},
        // a region without beasts is a gap in every view
        TValuesCase{"EmptyGardenMeans", HabitRow(0), TRegion::Garden, Means, std::nullopt},
        TValuesCase{"EmptyGardenShares", HabitRow(0), TRegion::Garden, PooledShares, std::nullopt},
        TValuesCase{"EmptyFieldShares", HabitRow(5, 5), TRegion::Field, Shares, std::nullopt},
        // a row of an older file: its shares unknown, not 0; its means still there
        TValuesCase{"UnknownShares", Unknown(HabitRow()), TRegion::Garden, Shares, std::nullopt},
        TValuesCase{"UnknownSharesPooled", Unknown(HabitRow()), TRegion::Field, PooledShares,
                    std::nullopt},
        TValuesCase{"UnknownHabitsKeepMeans", Unknown(HabitRow()), TRegion::Field, PooledMeans,
                    TTurnValues{20 + 24, 21 + 23, 22, 25, 0, 0}}));

TEST(StackedShares, RunUpToOneHundredFromTheBottomLayer) {
    struct TCase {
        const char* Name;
        TTurnValues Shares;
        std::size_t Count;
        TTurnValues Fallback;
        TTurnValues Tops; // the first Count
    };
    const TCase Cases[] = {
        {"SharesOfOneRow", {50, 0, 25, 0, 25, 0}, 6, {}, {50, 50, 75, 75, 100, 100}},
        // medians summing to 50: each doubled
        {"MediansBelowOneHundred", {20, 0, 20, 0, 0, 10}, 6, {}, {40, 40, 80, 80, 80, 100}},
        // medians summing to 150: each two thirds
        {"MediansAboveOneHundred", {60, 30, 0, 60, 0, 0}, 4, {}, {40, 60, 60, 100}},
        // all medians 0: the means stand in
        {"MediansAllZero", {0, 0, 0, 0, 0, 0}, 4, {25, 50, 0, 25, 0, 0}, {25, 75, 75, 100}},
        // values past Count are no layers (the pooled view's unused lines)
        {"PastCountIgnored", {10, 10, 10, 10, 99, 99}, 4, {}, {25, 50, 75, 100}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TTurnValues Tops = figure::StackedShares(Case.Shares, Case.Count, Case.Fallback);
        for (std::size_t K = 0; K < Case.Count; ++K)
            EXPECT_NEAR(Tops[K], Case.Tops[K], 1e-9) << "layer " << K;
    }
}

TEST(SeriesValue, GivesTheAngleOfEachRegionAndTheViewsTurns) {
    const TStatisticsRow Row = HabitRow();
    EXPECT_DOUBLE_EQ(*figure::SeriesValue(Row, figure::GardenAngleSeries),
                     MeanTurningAngle(Row.Stats.GardenTurnMean));
    EXPECT_DOUBLE_EQ(*figure::SeriesValue(Row, figure::FieldAngleSeries),
                     MeanTurningAngle(Row.Stats.FieldTurnMean));
    EXPECT_FALSE(figure::SeriesValue(HabitRow(0), figure::GardenAngleSeries));
    EXPECT_TRUE(figure::SeriesValue(HabitRow(0), figure::FieldAngleSeries));
    EXPECT_DOUBLE_EQ(*figure::SeriesValue(Row, figure::GardenSeries + 2, Shares), 25);
    EXPECT_DOUBLE_EQ(*figure::SeriesValue(Row, figure::FieldSeries + 3, PooledShares), 100);
    // the pooled view's lines 4 and 5 hold nothing
    EXPECT_FALSE(figure::SeriesValue(Row, figure::GardenSeries + 4, PooledMeans));
    EXPECT_FALSE(figure::SeriesValue(Row, figure::FieldSeries + 5, PooledShares));
}

TEST(SummariseSeeds, SumsUpTheViewsValuesWithTheirMeans) {
    // Three seeds' garden shares at one tick: the medians of the habits are 0, the means a third.
    std::vector<TStatisticsRow> Rows;
    const TTurnValues Garden[3] = {
        {100, 0, 0, 0, 0, 0}, {0, 100, 0, 0, 0, 0}, {0, 0, 0, 0, 100, 0}};
    for (std::uint32_t Seed = 1; Seed <= 3; ++Seed) {
        TStatisticsRow Row = WithSeed(HabitRow(), Seed);
        Row.Stats.GardenHabit = Garden[Seed - 1];
        Rows.push_back(Row);
    }
    Rows.push_back(WithSeed(Unknown(HabitRow()), 4)); // no shares: no seed of theirs
    const figure::TSeedSummary Summary = figure::SummariseSeeds(Rows, PooledShares);
    ASSERT_EQ(Summary.Ticks.size(), 1u);
    const auto& Series = Summary.Ticks[0].Series;
    // pooled: leichte Kurve 100, 0, 100; scharfe Kurve 0, 100, 0
    EXPECT_EQ(Series[figure::GardenSeries].Seeds, 3);
    EXPECT_DOUBLE_EQ(Series[figure::GardenSeries].Median, 100);
    EXPECT_DOUBLE_EQ(Series[figure::GardenSeries].Mean, 200.0 / 3);
    EXPECT_DOUBLE_EQ(Series[figure::GardenSeries + 1].Median, 0);
    EXPECT_DOUBLE_EQ(Series[figure::GardenSeries + 1].Mean, 100.0 / 3);
    EXPECT_EQ(Series[figure::GardenSeries + 4].Seeds, 0);
    // the angle comes from the means, which the fourth seed has
    EXPECT_EQ(Series[figure::GardenAngleSeries].Seeds, 4);
    EXPECT_DOUBLE_EQ(Series[figure::GardenAngleSeries].Median,
                     MeanTurningAngle(HabitRow().Stats.GardenTurnMean));
}

} // namespace
} // namespace wimmelfeld::figure::test
