// The runs of a CSV grouped into the combinations of conditions that the figure draws as
// columns, and the names over the columns.
#include "Combinations.h"
#include "PlotTestSupport.h"
#include "StatisticsReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace wimmelfeld::plot::test {
namespace {

// Conditions with the garden's radius R, the mutation step M and the food's energy F.
TConditions Under(int R, int M = MutationStep, int F = FoodEnergy) {
    TConditions Conditions;
    Conditions.GardenRadius = R;
    Conditions.MutationStep = M;
    Conditions.FoodEnergy = F;
    return Conditions;
}

// Rows of runs, each a seed with its rows' ticks and conditions, as one CSV.
struct TRunRows {
    std::uint32_t Seed;
    std::vector<std::pair<std::uint64_t, TConditions>> Ticks;
};

std::string Csv(const std::vector<TRunRows>& Runs) {
    std::vector<TStatisticsRow> Rows;
    std::vector<TConditions> Conditions;
    for (const TRunRows& Run : Runs)
        for (const auto& [Tick, InForce] : Run.Ticks) {
            Rows.push_back(WithSeed(MakeRow(Tick, 4, 1), Run.Seed));
            Conditions.push_back(InForce);
        }
    return CsvText(Rows, Conditions);
}

// A run of seed Seed at ticks 0 and 100 under Conditions.
TRunRows Run(std::uint32_t Seed, const TConditions& Conditions) {
    return {Seed, {{0, Conditions}, {100, Conditions}}};
}

struct TColumnSeen {
    std::string Name;
    std::vector<std::pair<std::size_t, std::size_t>> Runs;
    bool operator==(const TColumnSeen&) const = default;
};

std::ostream& operator<<(std::ostream& Stream, const TColumnSeen& Column) {
    Stream << '"' << Column.Name << "\":";
    for (const auto& [First, End] : Column.Runs)
        Stream << " [" << First << ", " << End << ')';
    return Stream;
}

struct TCase {
    const char* Name;
    std::string Text;
    std::vector<TColumnSeen> Columns;
};

void PrintTo(const TCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class Combinations : public testing::TestWithParam<TCase> {};

TEST_P(Combinations, GroupTheRunsByTheirStartAndNameWhatDiffers) {
    const TReadResult Read = ReadStatistics(GetParam().Text);
    ASSERT_FALSE(Read.Error) << Read.Error->Line << ": " << Read.Error->Reason;
    const std::vector<TCombination> Found = SplitByCombination(Read);
    std::vector<TColumnSeen> Seen;
    for (std::size_t I = 0; I < Found.size(); ++I)
        Seen.push_back({CombinationName(Found, I), Found[I].Runs});
    EXPECT_EQ(Seen, GetParam().Columns);
    // A column's rows are those of its runs, in the file's order.
    for (const TCombination& Combination : Found) {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> Expected, Rows;
        for (const auto& [First, End] : Combination.Runs)
            for (std::size_t I = First; I < End; ++I)
                Expected.emplace_back(Read.Rows[I].Seed, Read.Rows[I].Tick);
        for (const TStatisticsRow& Row : CombinationRows(Read, Combination))
            Rows.emplace_back(Row.Seed, Row.Tick);
        EXPECT_EQ(Rows, Expected);
    }
}

const TConditions Defaults;

INSTANTIATE_TEST_SUITE_P(
    Cases, Combinations,
    testing::Values(
        TCase{"SeedsWithoutConditionColumns",
              CsvText(std::vector{WithSeed(MakeRow(0, 4, 1), 1), WithSeed(MakeRow(10, 4, 1), 1),
                                  WithSeed(MakeRow(0, 4, 1), 2)}),
              {{"", {{0, 2}, {2, 3}}}}},
        TCase{"OneCombinationInConditionColumns",
              Csv({Run(1, Under(20)), Run(2, Under(20))}),
              {{"", {{0, 2}, {2, 4}}}}},
        // a sweep by seed: each combination's runs gathered from between the others'
        TCase{"SweepBySeed",
              Csv({Run(1, Under(20)), Run(1, Under(80)), Run(2, Under(20)), Run(2, Under(80))}),
              {{"garden-radius 20", {{0, 2}, {4, 6}}}, {"garden-radius 80", {{2, 4}, {6, 8}}}}},
        // in the order in which they first appear, not by value; the defaults are a
        // combination like any other
        TCase{"SweepByCombination",
              Csv({Run(1, Under(80)), Run(2, Under(80)), Run(1, Defaults), Run(2, Defaults)}),
              {{"garden-radius 80", {{0, 2}, {2, 4}}}, {"garden-radius 49", {{4, 6}, {6, 8}}}}},
        // a change during the runs (the same for all, as --change gives it) splits no run
        // and names no column
        TCase{"ChangeDuringTheRuns",
              Csv({{1, {{0, Under(20)}, {100, Under(20)}, {200, Under(20, 0)}}},
                   {1, {{0, Under(80)}, {100, Under(80)}, {200, Under(80, 0)}}},
                   {2, {{0, Under(20)}, {100, Under(20)}, {200, Under(20, 0)}}}}),
              {{"garden-radius 20", {{0, 3}, {6, 9}}}, {"garden-radius 80", {{3, 6}}}}},
        // a condition set for the whole sweep (--set) has its column but names no column
        TCase{"ConditionSetForAll",
              Csv({Run(1, Under(20, 1, 10)), Run(1, Under(80, 1, 10))}),
              {{"garden-radius 20", {{0, 2}}}, {"garden-radius 80", {{2, 4}}}}},
        // a grid of two conditions: each column named by both, one a line
        TCase{"GridOfTwoConditions",
              Csv({Run(1, Under(20, 0)), Run(1, Under(20, 1)), Run(1, Under(80, 0)),
                   Run(1, Under(80, 1))}),
              {{"garden-radius 20\nmutation-step 0", {{0, 2}}},
               {"garden-radius 20\nmutation-step 1", {{2, 4}}},
               {"garden-radius 80\nmutation-step 0", {{4, 6}}},
               {"garden-radius 80\nmutation-step 1", {{6, 8}}}}}),
    [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace wimmelfeld::plot::test
