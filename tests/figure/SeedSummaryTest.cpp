// The summary of several seeds, worked by hand: quartiles by linear interpolation between the
// order statistics, seeds that leave a gap, ticks that differ between seeds, rows in any
// order of seeds.
#include "SeedSummary.h"
#include "StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wimmelfeld::figure::test {
namespace {

using wimmelfeld::test::MakeRow;
using wimmelfeld::test::WithSeed;

using figure::FieldSeries;
using figure::GardenSeries;
using figure::InGardenSeries;
using figure::PopulationSeries;
using figure::SummariseSeeds;
using figure::TSeedSummary;
using figure::TSpread;

TEST(Quantile, InterpolatesLinearlyBetweenOrderStatistics) {
    struct TCase {
        std::vector<double> Sorted;
        double P;
        double Expected; // x[h] at h = (n - 1) P, read between neighbours
    };
    const TCase Cases[] = {
        {{10, 20, 30}, 0.25, 15},   // h = 0.5
        {{10, 20, 30}, 0.5, 20},    // h = 1
        {{10, 20, 30}, 0.75, 25},   // h = 1.5
        {{1, 2, 4, 8}, 0.25, 1.75}, // h = 0.75: 1 + 0.75 (2 - 1)
        {{1, 2, 4, 8}, 0.5, 3},     // h = 1.5: the mean of the middle two
        {{1, 2, 4, 8}, 0.75, 5},    // h = 2.25: 4 + 0.25 (8 - 4)
        {{10, 20}, 0.25, 12.5},
        {{10, 20}, 0.75, 17.5},
        {{7}, 0.25, 7}, // one value is every quantile
        {{7}, 0.75, 7},
        {{3, 5, 9}, 0, 3},
        {{3, 5, 9}, 1, 9},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "n " << Case.Sorted.size() << ", p " << Case.P);
        EXPECT_DOUBLE_EQ(figure::Quantile(Case.Sorted, Case.P), Case.Expected);
    }
}

TEST(SeveralSeeds, IsTrueFromTheSecondSeedOn) {
    EXPECT_FALSE(figure::SeveralSeeds({}));
    const std::vector<TStatisticsRow> One{MakeRow(0, 5, 1), MakeRow(10, 5, 1)};
    EXPECT_FALSE(figure::SeveralSeeds(One));
    const std::vector<TStatisticsRow> Two{MakeRow(0, 5, 1), MakeRow(10, 5, 1),
                                          WithSeed(MakeRow(0, 5, 1), 8)};
    EXPECT_TRUE(figure::SeveralSeeds(Two));
}

// A row of Seed whose garden turn k is Garden + k and whose field turn k is Field + k.
TStatisticsRow SeedRow(std::uint32_t Seed, std::uint64_t Tick, int Population, int InGarden,
                       double Garden = 10, double Field = 20) {
    return WithSeed(MakeRow(Tick, Population, InGarden, Garden, Field), Seed);
}

void ExpectSpread(const TSpread& Got, int Seeds, double Lower, double Median, double Upper) {
    EXPECT_EQ(Got.Seeds, Seeds);
    EXPECT_DOUBLE_EQ(Got.Lower, Lower);
    EXPECT_DOUBLE_EQ(Got.Median, Median);
    EXPECT_DOUBLE_EQ(Got.Upper, Upper);
}

TEST(SummariseSeeds, ThreeSeedsInAnyOrderGiveTheSameMedianAndQuartiles) {
    const TStatisticsRow A = SeedRow(1, 0, 30, 6, 10, 40);
    const TStatisticsRow B = SeedRow(2, 0, 10, 2, 16, 20);
    const TStatisticsRow C = SeedRow(3, 0, 20, 5, 13, 50);
    for (const std::vector<TStatisticsRow>& Rows :
         {std::vector{A, B, C}, std::vector{C, A, B}, std::vector{B, C, A}}) {
        SCOPED_TRACE(testing::Message() << "first seed " << Rows[0].Seed);
        const TSeedSummary Summary = SummariseSeeds(Rows);
        EXPECT_EQ(Summary.Seeds, 3u);
        ASSERT_EQ(Summary.Ticks.size(), 1u);
        const auto& S = Summary.Ticks[0].Series;
        ExpectSpread(S[PopulationSeries], 3, 15, 20, 25); // 10 20 30
        ExpectSpread(S[InGardenSeries], 3, 3.5, 5, 5.5);  // 2 5 6
        for (std::size_t K = 0; K < GeneCount; ++K) {
            SCOPED_TRACE(K);
            const double k = double(K);
            ExpectSpread(S[GardenSeries + K], 3, 11.5 + k, 13 + k, 14.5 + k); // 10 13 16, + k
            ExpectSpread(S[FieldSeries + K], 3, 30 + k, 40 + k, 45 + k);      // 20 40 50, + k
        }
    }
}

TEST(SummariseSeeds, FourSeedsWithOneFieldEmptySumUpTheSeedsThatHaveBeasts) {
    // Seed 2 has its one beast in the garden: a gap in its field lines, not a zero.
    const std::vector<TStatisticsRow> Rows{
        SeedRow(1, 50, 8, 1, 10, 40), SeedRow(2, 50, 1, 1, 30, 99), SeedRow(3, 50, 4, 1, 20, 70),
        SeedRow(4, 50, 2, 1, 60, 10)};
    const TSeedSummary Summary = SummariseSeeds(Rows);
    EXPECT_EQ(Summary.Seeds, 4u);
    ASSERT_EQ(Summary.Ticks.size(), 1u);
    EXPECT_EQ(Summary.Ticks[0].Tick, 50u);
    const auto& S = Summary.Ticks[0].Series;
    ExpectSpread(S[PopulationSeries], 4, 1.75, 3, 5); // 1 2 4 8
    ExpectSpread(S[InGardenSeries], 4, 1, 1, 1);
    ExpectSpread(S[GardenSeries], 4, 17.5, 25, 37.5); // 10 20 30 60
    ExpectSpread(S[FieldSeries + 5], 3, 30, 45, 60);  // 10 40 70, + 5
}

TEST(SummariseSeeds, ASeedLeftAloneGivesItsValueWithoutSpreadAndNoneGivesAGap) {
    // At tick 0 only seed 1 has beasts in the garden; at tick 10 neither seed has.
    const std::vector<TStatisticsRow> Rows{SeedRow(1, 0, 5, 2, 33), SeedRow(1, 10, 5, 0),
                                           SeedRow(2, 0, 5, 0), SeedRow(2, 10, 5, 0)};
    const TSeedSummary Summary = SummariseSeeds(Rows);
    ASSERT_EQ(Summary.Ticks.size(), 2u);
    ExpectSpread(Summary.Ticks[0].Series[GardenSeries + 1], 1, 34, 34, 34);
    EXPECT_EQ(Summary.Ticks[1].Series[GardenSeries + 1].Seeds, 0);
    // The counts have no gaps: an empty garden holds 0 beasts.
    ExpectSpread(Summary.Ticks[1].Series[InGardenSeries], 2, 0, 0, 0);
}

TEST(SummariseSeeds, TicksThatDifferBetweenSeedsAreSummedUpOverTheSeedsPresent) {
    const std::vector<TStatisticsRow> Rows{SeedRow(1, 0, 10, 1),   SeedRow(1, 100, 20, 1),
                                           SeedRow(1, 200, 30, 1), SeedRow(2, 0, 30, 1),
                                           SeedRow(2, 150, 40, 1), SeedRow(2, 200, 50, 1)};
    const TSeedSummary Summary = SummariseSeeds(Rows);
    EXPECT_EQ(Summary.Seeds, 2u);
    std::vector<std::uint64_t> Ticks;
    for (const auto& At : Summary.Ticks)
        Ticks.push_back(At.Tick);
    ASSERT_EQ(Ticks, (std::vector<std::uint64_t>{0, 100, 150, 200}));
    const auto Population = [&](std::size_t I) {
        return Summary.Ticks[I].Series[PopulationSeries];
    };
    ExpectSpread(Population(0), 2, 15, 20, 25);
    ExpectSpread(Population(1), 1, 20, 20, 20);
    ExpectSpread(Population(2), 1, 40, 40, 40);
    ExpectSpread(Population(3), 2, 35, 40, 45);
}

TEST(SummariseSeeds, NoRowsGiveNoTicks) {
    const TSeedSummary Summary = SummariseSeeds({});
    EXPECT_EQ(Summary.Seeds, 0u);
    EXPECT_TRUE(Summary.Ticks.empty());
}

} // namespace
} // namespace wimmelfeld::figure::test
