/*
 * Turns the page's columns into statistics rows, one for each entry of Tick, reading a missing or
 * short column as NaN and every NaN as 0.
 */
#include "HistoryColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wimmelfeld::figure {

namespace {

double At(std::span<const double> Column, std::size_t I) {
    return I < Column.size() ? Column[I] : std::nan("");
}

double OrZero(double Value) {
    return std::isnan(Value) ? 0 : Value;
}

} // namespace

std::vector<TStatisticsRow> RowsOfColumns(const THistoryColumns& Columns) {
    std::vector<TStatisticsRow> Rows(Columns.Tick.size());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        TStatisticsRow& Row = Rows[I];
        // A negative or NaN tick becomes 0: std::max(NaN, 0.0) returns its first argument, NaN,
        // which OrZero then zeroes.
        Row.Tick = std::uint64_t(OrZero(std::max(Columns.Tick[I], 0.0)));
        TStatistics& Stats = Row.Stats;
        Stats.Population = int(OrZero(At(Columns.Population, I)));
        Stats.InGarden = int(OrZero(At(Columns.InGarden, I)));
        for (std::size_t K = 0; K < std::size_t(GeneCount); ++K) {
            Stats.GardenTurnMean[K] = OrZero(At(Columns.GardenTurn[K], I));
            Stats.FieldTurnMean[K] = OrZero(At(Columns.FieldTurn[K], I));
            Stats.GardenHabit[K] = OrZero(At(Columns.GardenHabit[K], I));
            Stats.FieldHabit[K] = OrZero(At(Columns.FieldHabit[K], I));
        }
        // Only the first share is tested for a gap, and only where the region holds beasts, so an
        // empty region's missing shares keep the habits known.
        const bool GardenUnknown = Stats.InGarden > 0 && std::isnan(At(Columns.GardenHabit[0], I));
        const bool FieldUnknown = Stats.OnField() > 0 && std::isnan(At(Columns.FieldHabit[0], I));
        Stats.HabitsKnown = !GardenUnknown && !FieldUnknown;
    }
    return Rows;
}

} // namespace wimmelfeld::figure
