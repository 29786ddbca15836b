// A restored history goes on exactly as the one that was saved, through later halvings.
#include "History.h"
#include "WorldFileTestSupport.h"

#include <gtest/gtest.h>

namespace wimmelfeld::test {
namespace {

// Offers every Every-th due tick up to LastTick from FirstTick on.
void Feed(THistory& History, std::uint64_t FirstTick, std::uint64_t LastTick, std::uint64_t Every) {
    // Due is counted only for due ticks, because of the && short-circuit, so with Every 2 the 1st,
    // 3rd, 5th… due ticks are offered (Due 0, 2, 4).
    std::uint64_t Due = 0;
    // A row is added only when its tick is later than the last kept row, so the offered ticks stay
    // strictly increasing.
    for (std::uint64_t Tick = FirstTick; Tick <= LastTick; ++Tick)
        if (History.Due(Tick) && Due++ % Every == 0 &&
            (History.Rows().empty() || Tick > History.Rows().back().Tick)) {
            TStatisticsRow Row;
            Row.Tick = Tick;
            // The population differs from tick to tick (mod 301), so SameRows notices a wrong row
            // being kept, not only a wrong tick.
            Row.Stats.Population = int(Tick % 301);
            History.Add(Row);
        }
}

// Capacity and BaseStride build both histories; ticks First..Saved are fed before the save,
// Saved+1..Last after it.
struct TRestoreCase {
    std::size_t Capacity;
    std::uint64_t BaseStride, First, Saved, Last, Every;
};

class HistoryRestore : public testing::TestWithParam<TRestoreCase> {};

TEST_P(HistoryRestore, GoesOnAsTheSavedOne) {
    const TRestoreCase& C = GetParam();
    // Straight is fed without a break; Restored starts from Straight's stride and rows as they
    // stood at Saved, then both get the same later ticks.
    THistory Straight(C.Capacity, C.BaseStride);
    Feed(Straight, C.First, C.Saved, C.Every);
    THistory Restored(C.Capacity, C.BaseStride);
    std::string Why;
    ASSERT_TRUE(Restored.Restore(Straight.Stride(), Straight.Rows(), Why)) << Why;
    Feed(Straight, C.Saved + 1, C.Last, C.Every);
    Feed(Restored, C.Saved + 1, C.Last, C.Every);
    EXPECT_EQ(Restored.Stride(), Straight.Stride());
    EXPECT_TRUE(SameRows(Restored.Rows(), Straight.Rows()));
}

// For example, {4, 1, 0, 2, 40, 1}: capacity 4, base stride 1, every due tick from 0 to 2 before
// the save and 3 to 40 after.
INSTANTIATE_TEST_SUITE_P(Cases, HistoryRestore,
                         testing::Values(TRestoreCase{4, 1, 0, 2, 40, 1},
                                         TRestoreCase{4, 1, 0, 13, 200, 1},
                                         TRestoreCase{5, 10, 0, 39, 400, 1},
                                         // Odd ticks only: a halving keeps a lone odd row.
                                         TRestoreCase{2, 1, 1, 3, 50, 2},
                                         TRestoreCase{3, 1, 1, 9, 90, 2},
                                         TRestoreCase{2048, 100, 0, 5000, 9000, 1}));

struct TRefusedCase {
    const char* Name;
    std::uint64_t Stride;
    std::vector<std::uint64_t> Ticks;
};

class HistoryRestoreRefused : public testing::TestWithParam<TRefusedCase> {};

// Each refused case must leave the stride at 10 and all three rows in place, and must explain
// itself in Why.
TEST_P(HistoryRestoreRefused, LeavesTheHistoryAsItWas) {
    THistory History(4, 10);
    Feed(History, 0, 25, 1); // 0, 10, 20
    std::vector<TStatisticsRow> Rows;
    for (std::uint64_t Tick : GetParam().Ticks)
        Rows.push_back({1, Tick, {}});
    std::string Why;
    EXPECT_FALSE(History.Restore(GetParam().Stride, Rows, Why));
    EXPECT_FALSE(Why.empty());
    EXPECT_EQ(History.Stride(), 10u);
    EXPECT_EQ(History.Rows().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRestoreRefused,
    testing::Values(TRefusedCase{"stride 0", 0, {0}}, TRefusedCase{"stride 30", 30, {0}},
                    TRefusedCase{"stride 5", 5, {0}},
                    TRefusedCase{"ticks not increasing", 10, {0, 20, 20}},
                    TRefusedCase{"tick off the stride", 10, {0, 15}},
                    TRefusedCase{"second row off the stride", 20, {10, 30}},
                    TRefusedCase{"first row at half the base stride", 10, {5, 10}},
                    TRefusedCase{"more rows than the capacity", 10, {0, 10, 20, 30, 40}}),
    [](const auto& Info) {
        // gtest accepts only letters, digits and underscores in parameter names, so "stride 0"
        // becomes "stride_0".
        std::string Name = Info.param.Name;
        std::replace(Name.begin(), Name.end(), ' ', '_');
        return Name;
    });

} // namespace
} // namespace wimmelfeld::test
