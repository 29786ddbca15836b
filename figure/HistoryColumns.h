// A history handed over as columns, one number per row (the page's typed arrays, one per
// column of the statistics CSV), read back as the rows the figure's arithmetic takes.
#pragma once

#include "Statistics.h"

#include <array>
#include <span>
#include <vector>

namespace wimmelfeld::figure {

// The columns the figure reads, each with one value per row in tick order; NaN is an empty
// cell (a region without beasts, habits unknown). A column shorter than Tick, or missing
// (empty), holds NaN past its end.
struct THistoryColumns {
    std::span<const double> Tick;       // whole ticks, exact below 2^53
    std::span<const double> Population; // beasts
    std::span<const double> InGarden;   // beasts in the garden
    std::array<std::span<const double>, GeneCount> GardenTurn, FieldTurn;   // mean chances, %
    std::array<std::span<const double>, GeneCount> GardenHabit, FieldHabit; // shares, %
};

// The rows of Columns (seed 0). A count's empty cell is 0, a mean's is left 0 (meaningless
// where its region holds no beast); a row's habits are unknown where a region that holds
// beasts has an empty first share.
std::vector<TStatisticsRow> RowsOfColumns(const THistoryColumns& Columns);

} // namespace wimmelfeld::figure
