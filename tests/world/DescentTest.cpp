// A beast's line of descent: ids, ancestors, chances and region at birth, the moves between
// garden and field, and how many of the living descend from each step, in a hand-built tree
// and against a count by brute force in a run; and the ticks where the common ancestor jumps.
#include "Descent.h"
#include "Run.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Genes;

// Two seeded beasts: 1 in the garden, 2 on the field. At tick 5, 1 divides in the garden into
// 3 (staying in the garden) and 4 (appended on the field, a gene up); at tick 9, 4 divides
// into 5 (on the field) and 6 (back in the garden); at tick 12, 2 dies. The living: 3, 5, 6.
struct THandTree {
    TLineage Lineage;
    explicit THandTree(bool KeepAll) : Lineage(KeepAll) {
        TBeastTable Table;
        const TConditions Defaults;
        Table[1] = Beast(100, 100);
        Table[2] = Beast(400, 300);
        Lineage.Seed(Table, 2, Defaults);
        Lineage.SetTick(5);
        Table[3] = Beast(300, 300, 1, 200, 0, Genes(1, 0, 0, 0, 0, 0));
        Lineage.Divide(Table, 1, 3, Defaults);
        Lineage.SetTick(9);
        Table[3] = Beast(310, 300, 1, 200, 0, Genes(1, 0, 0, 0, 0, 0));
        Table[4] = Beast(110, 100, 1, 200, 0, Genes(1, 0, 0, 0, 0, -1));
        Lineage.Divide(Table, 3, 4, Defaults);
        Lineage.SetTick(12);
        Lineage.Kill(2, 4); // slots now 3, 5, 6
    }
};

// Genes 0: six equal weights, 100/6 = 16.7 rounds to 17 each. Gene 1 up by one: weights
// 2,1,1,1,1,1 of 7, 28.6 and 14.3 round to 29 and 14. Then gene 6 down by one: 2,1,1,1,1,0.5
// of 6.5, 30.8, 15.4 and 7.7 round to 31, 15 and 8.
constexpr std::array<int, GeneCount> Even{17, 17, 17, 17, 17, 17};
constexpr std::array<int, GeneCount> FirstUp{29, 14, 14, 14, 14, 14};
constexpr std::array<int, GeneCount> SixthDown{31, 15, 15, 15, 15, 8};

struct TStepWanted {
    std::uint64_t Id, Origin;
    std::int32_t Generation;
    std::array<int, GeneCount> Chances;
    bool Garden;
    int Descendants;
};

struct TLineCase {
    const char* Label;
    bool KeepAll;
    std::uint64_t Id;
    std::vector<TStepWanted> Steps; // empty: no line
    std::uint64_t Ancestor;
    std::vector<std::size_t> Moves;
};

void PrintTo(const TLineCase& Case, std::ostream* Out) {
    *Out << Case.Label;
}

class HandDescent : public testing::TestWithParam<TLineCase> {};

TEST_P(HandDescent, GivesTheLineWithItsRegionsAndDescendants) {
    const TLineCase& Case = GetParam();
    const THandTree Tree(Case.KeepAll);
    const std::optional<TDescent> Line = DescentOf(Tree.Lineage, Case.Id);
    if (Case.Steps.empty()) {
        EXPECT_FALSE(Line);
        return;
    }
    ASSERT_TRUE(Line);
    EXPECT_EQ(Line->Living, 3);
    EXPECT_EQ(Line->Id(), Case.Id);
    EXPECT_EQ(Line->Ancestor(), Case.Ancestor);
    EXPECT_EQ(Line->Moves(), Case.Moves);
    ASSERT_EQ(Line->Steps.size(), Case.Steps.size());
    for (std::size_t I = 0; I < Case.Steps.size(); ++I) {
        SCOPED_TRACE("step " + std::to_string(I));
        const TDescentStep& Got = Line->Steps[I];
        const TStepWanted& Wanted = Case.Steps[I];
        EXPECT_EQ(Got.Id, Wanted.Id);
        EXPECT_EQ(Got.Origin, Wanted.Origin);
        EXPECT_EQ(Got.Generation, Wanted.Generation);
        EXPECT_EQ(Got.Chances, Wanted.Chances);
        EXPECT_EQ(Got.Garden, Wanted.Garden);
        EXPECT_EQ(Got.Descendants, Wanted.Descendants);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HandDescent,
    testing::Values(
        TLineCase{
            "a garden beast whose line went out to the field and back",
            false,
            6,
            {{1, 0, 1, Even, true, 3}, {4, 5, 2, FirstUp, false, 2}, {6, 9, 3, SixthDown, true, 1}},
            4,
            {1, 2}},
        TLineCase{
            "its sister on the field",
            false,
            5,
            {{1, 0, 1, Even, true, 3}, {4, 5, 2, FirstUp, false, 2}, {5, 9, 3, FirstUp, false, 1}},
            4,
            {1}},
        TLineCase{"a half that stayed in the garden",
                  false,
                  3,
                  {{1, 0, 1, Even, true, 3}, {3, 5, 2, Even, true, 1}},
                  1,
                  {}},
        TLineCase{"a divided beast, an ancestor of the living",
                  false,
                  4,
                  {{1, 0, 1, Even, true, 3}, {4, 5, 2, FirstUp, false, 2}},
                  1,
                  {1}},
        TLineCase{"a dead seeded beast, dropped from the pruned tree", false, 2, {}, 0, {}},
        TLineCase{"a dead seeded beast, kept with every node",
                  true,
                  2,
                  {{2, 0, 1, Even, false, 0}},
                  0,
                  {}},
        TLineCase{"an id never given", true, 7, {}, 0, {}}));

// In a run the counts agree with a count by brute force: for each step, the living beasts
// whose whole line up to their seeded beast passes through it.
TEST(RunDescent, CountsTheLivingBelowEachStepAsTheirLinesDo) {
    TRun Run(7);
    Run.NewWorld();
    for (int Tick = 0; Tick < 30000; ++Tick)
        Run.Step();
    const TLineage& Lineage = *Run.Lineage();
    const TWorld& World = Run.World();
    ASSERT_GT(World.CountBeasts(), 10);
    std::vector<std::vector<std::uint64_t>> LinesOfLiving;
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        std::vector<std::uint64_t> Up;
        for (std::uint64_t Id = Lineage.IdAt(Slot); Id != 0; Id = Lineage.Nodes().at(Id).Ancestor)
            Up.push_back(Id);
        LinesOfLiving.push_back(Up);
    }
    for (int Slot = 1; World.Beasts.Occupied(Slot); Slot += 7) {
        SCOPED_TRACE("slot " + std::to_string(Slot));
        const std::optional<TDescent> Line = DescentOf(Lineage, Lineage.IdAt(Slot));
        ASSERT_TRUE(Line);
        EXPECT_EQ(Line->Living, World.CountBeasts());
        ASSERT_EQ(Line->Steps.size(), LinesOfLiving[std::size_t(Slot - 1)].size());
        EXPECT_EQ(Line->Steps.front().Generation, 1);
        EXPECT_EQ(Line->Steps.back().Generation, World.Beasts[Slot].Generation);
        EXPECT_EQ(Line->Steps.back().Genes, World.Beasts[Slot].Genes);
        EXPECT_EQ(Line->Steps.back().Descendants, 1);
        for (std::size_t I = 0; I < Line->Steps.size(); ++I) {
            const TDescentStep& Step = Line->Steps[I];
            EXPECT_EQ(Step.Generation, int(I) + 1);
            if (I > 0) {
                EXPECT_GE(Step.Origin, Line->Steps[I - 1].Origin);
            }
            int Below = 0;
            for (const auto& Up : LinesOfLiving)
                Below += std::count(Up.begin(), Up.end(), Step.Id) > 0;
            ASSERT_EQ(Step.Descendants, Below) << "step " << I << ", id " << Step.Id;
        }
    }
}

TStatisticsRow RowAt(std::uint64_t Tick, std::optional<std::uint64_t> Mrca) {
    TStatisticsRow Row;
    Row.Tick = Tick;
    Row.Stats.MrcaTick = Mrca;
    return Row;
}

struct TJumpCase {
    const char* Label;
    std::vector<TStatisticsRow> Rows;
    std::vector<std::uint64_t> Jumps;
};

void PrintTo(const TJumpCase& Case, std::ostream* Out) {
    *Out << Case.Label;
}

class MrcaJump : public testing::TestWithParam<TJumpCase> {};

TEST_P(MrcaJump, MarksEachNewCommonAncestor) {
    EXPECT_EQ(MrcaJumps(GetParam().Rows), GetParam().Jumps);
}

constexpr std::nullopt_t None = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Rows, MrcaJump,
    testing::Values(
        TJumpCase{"no rows", {}, {}}, TJumpCase{"one row with an ancestor", {RowAt(0, 0)}, {}},
        TJumpCase{"never coalesced", {RowAt(0, None), RowAt(10, None), RowAt(20, None)}, {}},
        TJumpCase{"coalesces, moves down twice",
                  {RowAt(0, None), RowAt(10, None), RowAt(20, 4), RowAt(30, 4), RowAt(40, 17),
                   RowAt(50, 35)},
                  {20, 40, 50}},
        TJumpCase{"dies out and is seeded anew by nothing",
                  {RowAt(0, 0), RowAt(10, 3), RowAt(20, None), RowAt(30, None)},
                  {10}},
        TJumpCase{"an ancestor again after rows without",
                  {RowAt(0, 5), RowAt(10, None), RowAt(20, 5)},
                  {20}}));

} // namespace
} // namespace wimmelfeld
