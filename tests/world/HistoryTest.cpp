// The history keeps a whole run in bounded memory by halving its resolution when full.
#include "History.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wimmelfeld::test {
namespace {

// Offers the history every tick 0..LastTick, as the window does, and returns the ticks kept.
std::vector<std::uint64_t> Feed(THistory& History, std::uint64_t LastTick) {
    for (std::uint64_t Tick = 0; Tick <= LastTick; ++Tick)
        if (History.Due(Tick)) {
            TStatisticsRow Row;
            Row.Tick = Tick;
            Row.Stats.Population = int(Tick % 301); // something to tell the rows apart
            History.Add(Row);
        }
    std::vector<std::uint64_t> Ticks;
    for (const TStatisticsRow& Row : History.Rows()) {
        EXPECT_EQ(Row.Stats.Population, int(Row.Tick % 301)) << "row of tick " << Row.Tick;
        Ticks.push_back(Row.Tick);
    }
    return Ticks;
}

struct THalvingCase {
    std::size_t Capacity;
    std::uint64_t BaseStride;
    std::uint64_t LastTick;
    std::vector<std::uint64_t> Kept;
    std::uint64_t Stride;
};

void PrintTo(const THalvingCase& Case, std::ostream* Stream) {
    *Stream << "capacity " << Case.Capacity << ", stride " << Case.BaseStride << ", up to tick "
            << Case.LastTick;
}

class HistoryHalving : public testing::TestWithParam<THalvingCase> {};

TEST_P(HistoryHalving, KeepsTheMultiplesOfTheWiderStride) {
    const THalvingCase& Case = GetParam();
    THistory History(Case.Capacity, Case.BaseStride);
    EXPECT_EQ(Feed(History, Case.LastTick), Case.Kept);
    EXPECT_EQ(History.Stride(), Case.Stride);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryHalving,
    testing::Values(THalvingCase{4, 1, 0, {0}, 1}, THalvingCase{4, 1, 2, {0, 1, 2}, 1},
                    // The fourth row fills it: the odd ticks go.
                    THalvingCase{4, 1, 3, {0, 2}, 2}, THalvingCase{4, 1, 5, {0, 2, 4}, 2},
                    THalvingCase{4, 1, 6, {0, 4}, 4}, THalvingCase{4, 1, 13, {0, 8}, 8},
                    THalvingCase{4, 1, 100, {0, 64}, 64},
                    THalvingCase{5, 10, 39, {0, 10, 20, 30}, 10},
                    THalvingCase{5, 10, 40, {0, 20, 40}, 20},
                    THalvingCase{5, 10, 60, {0, 20, 40, 60}, 20}));

TEST(History, HoldsAFewThousandRowsAfterTenMillionTicks) {
    THistory History;
    const std::vector<std::uint64_t> Ticks = Feed(History, 10'000'000);
    EXPECT_LE(Ticks.size(), THistory::DefaultCapacity);
    EXPECT_GE(Ticks.size(), THistory::DefaultCapacity / 2);
    ASSERT_FALSE(Ticks.empty());
    EXPECT_EQ(Ticks.front(), 0u);
    // Evenly spaced and reaching to the end of the run.
    for (std::size_t I = 1; I < Ticks.size(); ++I)
        ASSERT_EQ(Ticks[I] - Ticks[I - 1], History.Stride()) << "at row " << I;
    EXPECT_GT(Ticks.back() + History.Stride(), 10'000'000u);
}

TEST(History, ClearStartsAgainAtTheBaseStride) {
    THistory History(4, 3);
    Feed(History, 100);
    ASSERT_GT(History.Stride(), 3u);
    const std::uint64_t Before = History.Version();
    History.Clear();
    EXPECT_TRUE(History.Rows().empty());
    EXPECT_EQ(History.Stride(), 3u);
    EXPECT_NE(History.Version(), Before);
    EXPECT_EQ(Feed(History, 7), (std::vector<std::uint64_t>{0, 3, 6}));
}

} // namespace
} // namespace wimmelfeld::test
