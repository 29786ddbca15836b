// A CSV's runs grouped by their conditions, for the figure of one column per combination. A
// run belongs to the combination of the conditions at its first row: the values that a sweep
// (the runner's --vary and --set) gives a run, whatever a change during the run (--change)
// makes of them later, so that runs that start alike and change alike share a column.
#pragma once

#include "Conditions.h"
#include "Statistics.h"
#include "StatisticsReader.h"

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wimmelfeld::plot {

// Columns of a figure at most: a sweep of 4 x 4 x 4 conditions. Each takes some 7 MB and
// 440 pixels of width (ChartFile.h); far more would be a figure that nobody can read, drawn in
// minutes and gigabytes.
constexpr std::size_t MaxCombinations = 64;

struct TCombination {
    TConditions Conditions; // of its runs at their first rows
    // The rows of each of its runs, [first, end) in the file's rows, in the file's order.
    std::vector<std::pair<std::size_t, std::size_t>> Runs;
};

// The combinations of Read's runs in the order in which each first appears in the file (a
// sweep's order); none for no rows.
std::vector<TCombination> SplitByCombination(const TReadResult& Read);

// What names combination Index over its column: "garden-radius 20" for each condition whose
// start value is not the same in all of Combinations, one a line, in the order of
// ConditionTable; empty for a single combination.
std::string CombinationName(std::span<const TCombination> Combinations, std::size_t Index);

// The rows of Combination's runs, in the file's order.
std::vector<TStatisticsRow> CombinationRows(const TReadResult& Read,
                                            const TCombination& Combination);

} // namespace wimmelfeld::plot
