// Statistics of a world by region: the garden's edge, the open field, empty regions.
#include "Statistics.h"
#include "GardenDrop.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wimmelfeld::test {
namespace {

// A point on the field and whether InGarden should count it.
struct TGardenCase {
    int X, Y;
    bool Inside;
};

void PrintTo(const TGardenCase& Case, std::ostream* Stream) {
    *Stream << '(' << Case.X << ", " << Case.Y << ')';
}

class GardenEdge : public testing::TestWithParam<TGardenCase> {};

// The disc of radius 49 around (100, 100), its edge included.
TEST_P(GardenEdge, CountsTheDiscWithItsEdge) {
    // Inside means dx² + dy² ≤ 49² = 2401 from (100, 100).
    EXPECT_EQ(InGarden(GetParam().X, GetParam().Y), GetParam().Inside);
}

// (149, 100) and (51, 100) lie 49 away and count; (150, 100) and (100, 50) lie 50 away and do not.
// (66, 134) gives 2 x 34² = 2312 and is in; (65, 65) gives 2 x 35² = 2450 and is out.
INSTANTIATE_TEST_SUITE_P(Cases, GardenEdge,
                         testing::Values(TGardenCase{100, 100, true}, TGardenCase{149, 100, true},
                                         TGardenCase{150, 100, false}, TGardenCase{100, 51, true},
                                         TGardenCase{100, 50, false}, TGardenCase{51, 100, true},
                                         TGardenCase{134, 134, true},  // 2 x 34^2 = 2312
                                         TGardenCase{135, 135, false}, // 2 x 35^2 = 2450
                                         TGardenCase{66, 134, true}, TGardenCase{65, 65, false}));

// Lotteries whose shares are known from the rules: six genes of 0 give 17 of 102 entries each;
// (5, 0, 0, 0, 0, 0) gives 86, 3, 3, 3, 3, 3 of 101; (0, 1, 0, 0, 0, -1) gives 15, 31, 15,
// 15, 15, 8 of 99.
const TGenes Even = Genes(0, 0, 0, 0, 0, 0);
// The shares are percentages of the lottery's entries. Runner's first turn holds 86 of 101
// entries, hence 8600 / 101 below.
const TGenes Runner = Genes(5, 0, 0, 0, 0, 0);
const TGenes Mixed = Genes(0, 1, 0, 0, 0, -1);
const TTurnMeans EvenShares{1700.0 / 102, 1700.0 / 102, 1700.0 / 102,
                            1700.0 / 102, 1700.0 / 102, 1700.0 / 102};
const TTurnMeans RunnerShares{8600.0 / 101, 300.0 / 101, 300.0 / 101,
                              300.0 / 101,  300.0 / 101, 300.0 / 101};
const TTurnMeans MixedShares{1500.0 / 99, 3100.0 / 99, 1500.0 / 99,
                             1500.0 / 99, 1500.0 / 99, 800.0 / 99};

// Element-wise average of two share sets: the region mean when a region holds exactly one beast of
// each.
TTurnMeans MeanOf(const TTurnMeans& A, const TTurnMeans& B) {
    TTurnMeans Mean;
    for (std::size_t K = 0; K < Mean.size(); ++K)
        Mean[K] = (A[K] + B[K]) / 2;
    return Mean;
}

// A set of beasts with the expected garden count and the turn means per region and overall.
struct TRegionCase {
    std::string Label;
    std::vector<TBeast> Beasts;
    int InGarden;
    TTurnMeans Garden; // zeros where the garden holds no beast
    TTurnMeans Field;  // zeros where the open field holds no beast
    TTurnMeans All;
};

void PrintTo(const TRegionCase& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class RegionStatistics : public testing::TestWithParam<TRegionCase> {};

// Place clears the table, fills slots 1.. and draws them; then MeasureWorld is taken once. OnField
// must be the complement of InGarden. The means are compared turn by turn with EXPECT_DOUBLE_EQ,
// which allows a few ULPs of rounding.
TEST_P(RegionStatistics, SplitsTheTurnMeansBetweenGardenAndOpenField) {
    const TRegionCase& Case = GetParam();
    TWorld World;
    Place(World, Case.Beasts);
    const TStatistics Stats = MeasureWorld(World);
    EXPECT_EQ(Stats.Population, int(Case.Beasts.size()));
    EXPECT_EQ(Stats.InGarden, Case.InGarden);
    EXPECT_EQ(Stats.OnField(), int(Case.Beasts.size()) - Case.InGarden);
    for (std::size_t K = 0; K < GeneCount; ++K) {
        SCOPED_TRACE("turn " + std::to_string(K + 1));
        EXPECT_DOUBLE_EQ(Stats.GardenTurnMean[K], Case.Garden[K]);
        EXPECT_DOUBLE_EQ(Stats.FieldTurnMean[K], Case.Field[K]);
        EXPECT_DOUBLE_EQ(Stats.TurnMean[K], Case.All[K]);
    }
}

// In the mixed case, (100, 100) and (51, 100), which is dx = -49, are both in the garden, so its
// mean is the average of Even and Runner. (700, 500) is the only beast on the field, so the field
// mean is Mixed. The overall means average all three beasts, turn by turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionStatistics,
    testing::Values(TRegionCase{"EmptyWorld", {}, 0, {}, {}, {}},
                    TRegionCase{"OnTheGardensEdge",
                                {Beast(149, 100, 1, 200, 0, Runner)},
                                1,
                                RunnerShares,
                                {},
                                RunnerShares},
                    TRegionCase{"JustOutsideTheGarden",
                                {Beast(150, 100, 1, 200, 0, Runner)},
                                0,
                                {},
                                RunnerShares,
                                RunnerShares},
                    TRegionCase{"DiagonalJustOutside",
                                {Beast(135, 135, 1, 200, 0, Mixed)},
                                0,
                                {},
                                MixedShares,
                                MixedShares},
                    TRegionCase{"TwoInTheGardenOneOutside",
                                {Beast(100, 100, 1, 200, 0, Even),
                                 Beast(700, 500, 1, 200, 0, Mixed),
                                 Beast(51, 100, 1, 200, 0, Runner)},
                                2,
                                MeanOf(EvenShares, RunnerShares),
                                MixedShares,
                                {(1700.0 / 102 + 1500.0 / 99 + 8600.0 / 101) / 3,
                                 (1700.0 / 102 + 3100.0 / 99 + 300.0 / 101) / 3,
                                 (1700.0 / 102 + 1500.0 / 99 + 300.0 / 101) / 3,
                                 (1700.0 / 102 + 1500.0 / 99 + 300.0 / 101) / 3,
                                 (1700.0 / 102 + 1500.0 / 99 + 300.0 / 101) / 3,
                                 (1700.0 / 102 + 800.0 / 99 + 300.0 / 101) / 3}}),
    [](const testing::TestParamInfo<TRegionCase>& Info) { return Info.param.Label; });

// ---- Habits: each beast's most likely turn, ties shared ----

struct THabitCase {
    std::string Label;
    std::vector<TBeast> Beasts;
    // The percentage of the region's beasts whose most likely turn is each turn.
    THabitShares Garden; // zeros where the garden holds no beast
    THabitShares Field;
};

void PrintTo(const THabitCase& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class HabitShares : public testing::TestWithParam<THabitCase> {};

// HabitsKnown must hold even for an empty world. There both regions expect all zeros.
TEST_P(HabitShares, CountEachBeastToItsLargestTurnsEqually) {
    const THabitCase& Case = GetParam();
    TWorld World;
    Place(World, Case.Beasts);
    const TStatistics Stats = MeasureWorld(World);
    EXPECT_TRUE(Stats.HabitsKnown);
    for (std::size_t K = 0; K < GeneCount; ++K) {
        SCOPED_TRACE("turn " + std::to_string(K + 1));
        EXPECT_DOUBLE_EQ(Stats.GardenHabit[K], Case.Garden[K]);
        EXPECT_DOUBLE_EQ(Stats.FieldHabit[K], Case.Field[K]);
    }
}

// Genes 1 and 6 of equal weight above the rest: their shares tie (the lottery rounds equal
// weights alike), so the beast counts half to each.
const TGenes Split = Genes(1, 0, 0, 0, 0, 1);
// One beast's 100 percent split evenly over a six-way tie.
const double Sixth = 100.0 / 6;

// In TwoWayTieBesideAWinner, Split puts 50 on turns 1 and 6, and Mixed puts 100 on turn 2 (3100 /
// 99 is its largest share). Over two beasts that gives 25, 50 and 25. In RegionsApart the garden
// holds Even and one Runner: turn 1 gets (100 + Sixth) / 2 = 50 + Sixth / 2, and each other turn
// gets Sixth / 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, HabitShares,
    testing::Values(
        THabitCase{"EmptyWorld", {}, {}, {}},
        THabitCase{"OneRunnerInTheGarden", {Beast(100, 100, 1, 200, 0, Runner)}, {100}, {}},
        THabitCase{"LargestShareWinsOnTheField",
                   {Beast(700, 500, 1, 200, 0, Mixed)},
                   {},
                   {0, 100, 0, 0, 0, 0}},
        THabitCase{"SixWayTie",
                   {Beast(700, 500, 1, 200, 0, Even)},
                   {},
                   {Sixth, Sixth, Sixth, Sixth, Sixth, Sixth}},
        THabitCase{"TwoWayTieBesideAWinner",
                   {Beast(700, 500, 1, 200, 0, Split), Beast(600, 500, 1, 200, 0, Mixed)},
                   {},
                   {25, 50, 0, 0, 0, 25}},
        THabitCase{"RegionsApart",
                   {Beast(100, 100, 1, 200, 0, Even), Beast(700, 500, 1, 200, 0, Runner),
                    Beast(51, 100, 1, 200, 0, Runner)},
                   {50 + Sixth / 2, Sixth / 2, Sixth / 2, Sixth / 2, Sixth / 2, Sixth / 2},
                   {100, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<THabitCase>& Info) { return Info.param.Label; });

// The cases pool turn 1 with turn 5 and turn 2 with turn 4, and leave turns 3 and 6 alone. Their
// angles are 60, 120, 180 and 0 degrees. Even shares thus average (60 + 120 + 180 + 120 + 60 + 0)
// / 6 = 90 degrees.
TEST(MirrorTurns, PoolEachTurnWithItsMirrorAndWeighTheirAngles) {
    struct TCase {
        TTurnMeans Means;
        TPooled Pooled; // leichte Kurve, scharfe Kurve, Umkehr, geradeaus
        double Angle;
    };
    const TCase Cases[] = {
        {{0, 0, 0, 0, 0, 100}, {0, 0, 0, 100}, 0},
        {{0, 0, 100, 0, 0, 0}, {0, 0, 100, 0}, 180},
        {{30, 0, 0, 0, 70, 0}, {100, 0, 0, 0}, 60},
        {{0, 40, 0, 60, 0, 0}, {0, 100, 0, 0}, 120},
        {EvenShares, {2 * EvenShares[0], 2 * EvenShares[0], EvenShares[0], EvenShares[0]}, 90},
    };
    for (const TCase& Case : Cases) {
        const TPooled Pooled = PoolMirrors(Case.Means);
        for (std::size_t I = 0; I < PooledCount; ++I)
            EXPECT_DOUBLE_EQ(Pooled[I], Case.Pooled[I]) << "pooled " << I;
        // The angle is compared within 1e-9 degrees rather than exactly.
        EXPECT_NEAR(MeanTurningAngle(Case.Means), Case.Angle, 1e-9);
    }
}

} // namespace
} // namespace wimmelfeld::test
