/*
 * Reads each figure line's value out of a row and summarises the rows of several seeds tick by
 * tick. SummariseSeeds groups the rows by tick and collects every seed's value of each line
 * through SeriesValue. It then sorts those values and takes their median, quartiles and mean.
 * Series numbers follow the header's constants, so SeriesValue's tests must keep their order.
 */
#include "SeedSummary.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace wimmelfeld::figure {

std::optional<double> SeriesValue(const TStatisticsRow& Row, std::size_t Series, TTurnView View) {
    assert(Series < SeriesCount);
    const TStatistics& Stats = Row.Stats;
    if (Series == PopulationSeries)
        return double(Stats.Population);
    if (Series == InGardenSeries)
        return double(Stats.InGarden); // 0 is a count, not a gap
    // Both angle series lie past the turn lines, so this test must come before Line is derived
    // from the series number.
    if (Series >= GardenAngleSeries)
        return RegionAngle(Row, Series == GardenAngleSeries ? TRegion::Garden : TRegion::Field);
    const bool Garden = Series < FieldSeries;
    const std::size_t Line = Series - (Garden ? GardenSeries : FieldSeries);
    // Under the pooled view, the lines past PooledCount give no value.
    if (Line >= TurnLineCount(View))
        return std::nullopt;
    if (View == TTurnView{}) { // the default view, straight from the means
        if ((Garden ? Stats.InGarden : Stats.OnField()) == 0)
            return std::nullopt;
        return (Garden ? Stats.GardenTurnMean : Stats.FieldTurnMean)[Line];
    }
    if (const auto Values = TurnValues(Row, Garden ? TRegion::Garden : TRegion::Field, View))
        return (*Values)[Line];
    return std::nullopt;
}

double Quantile(std::span<const double> Sorted, double P) {
    assert(!Sorted.empty() && P >= 0 && P <= 1);
    // For four values and P = 0.25, H = 0.75 and Below = 0, giving x0 + 0.75 (x1 - x0); P = 1
    // makes Below n - 1, so the last value is returned.
    const double H = double(Sorted.size() - 1) * P;
    const std::size_t Below = std::size_t(std::floor(H));
    if (Below + 1 >= Sorted.size())
        return Sorted.back();
    return Sorted[Below] + (H - double(Below)) * (Sorted[Below + 1] - Sorted[Below]);
}

bool SeveralSeeds(std::span<const TStatisticsRow> Rows) {
    return std::any_of(Rows.begin(), Rows.end(), [&Rows](const TStatisticsRow& Row) {
        // Compares every row with the first; an empty span gives false.
        return Row.Seed != Rows.front().Seed;
    });
}

TSeedSummary SummariseSeeds(std::span<const TStatisticsRow> Rows, TTurnView View) {
    TSeedSummary Summary;
    std::vector<std::uint32_t> Seeds;
    Seeds.reserve(Rows.size());
    for (const TStatisticsRow& Row : Rows)
        Seeds.push_back(Row.Seed);
    std::sort(Seeds.begin(), Seeds.end());
    Summary.Seeds = std::size_t(std::unique(Seeds.begin(), Seeds.end()) - Seeds.begin());

    // The rows by tick: each run of equal ticks holds one row of each seed present there.
    std::vector<std::size_t> Order(Rows.size());
    std::iota(Order.begin(), Order.end(), std::size_t(0));
    std::stable_sort(Order.begin(), Order.end(),
                     [&Rows](std::size_t A, std::size_t B) { return Rows[A].Tick < Rows[B].Tick; });

    std::vector<double> Values;
    // Walks each run of equal ticks, First to End, once; empty input gives no ticks at all.
    for (std::size_t First = 0; First < Order.size();) {
        const std::uint64_t Tick = Rows[Order[First]].Tick;
        std::size_t End = First;
        while (End < Order.size() && Rows[Order[End]].Tick == Tick)
            ++End;
        TTickSummary& At = Summary.Ticks.emplace_back();
        At.Tick = Tick;
        for (std::size_t Series = 0; Series < SeriesCount; ++Series) {
            Values.clear();
            for (std::size_t I = First; I < End; ++I)
                if (const auto Value = SeriesValue(Rows[Order[I]], Series, View))
                    Values.push_back(*Value);
            TSpread& Spread = At.Series[Series];
            // Seeds counts only the rows that give a value, so a tick where no seed gives one
            // leaves the spread at its defaults, a gap.
            Spread.Seeds = int(Values.size());
            if (Values.empty())
                continue;
            std::sort(Values.begin(), Values.end());
            // One value is its own median and quartiles: a band of no width, which the chart
            // leaves out.
            Spread.Median = Quantile(Values, 0.5);
            Spread.Lower = Quantile(Values, 0.25);
            Spread.Upper = Quantile(Values, 0.75);
            Spread.Mean =
                std::accumulate(Values.begin(), Values.end(), 0.0) / double(Values.size());
        }
        First = End;
    }
    return Summary;
}

} // namespace wimmelfeld::figure
