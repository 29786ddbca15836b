// The rows of several seeds summed up tick by tick for the figure: for each of its lines the
// median across the seeds and the first and third quartile. Pure arithmetic, no drawing, so
// that it can be checked number by number.
#pragma once

#include "Statistics.h"
#include "TurnView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wimmelfeld::figure {

// The figure's lines in the panels' order: the population of all beasts, of those in the
// garden, then the garden's turns of 60 to 360 degrees, then those of the open field, then the
// mean turning angle of the garden's beasts and that of the open field's (the panel of the
// pooled view). Under a TTurnView the turn lines hold its values (TurnView.h): line k of a
// region is its k-th value, and the lines past TurnLineCount give none.
constexpr std::size_t PopulationSeries = 0;
constexpr std::size_t InGardenSeries = 1;
constexpr std::size_t GardenSeries = 2;                       // + k for the turn of 60 (k + 1)
constexpr std::size_t FieldSeries = GardenSeries + GeneCount; // + k likewise
constexpr std::size_t GardenAngleSeries = FieldSeries + GeneCount;
constexpr std::size_t FieldAngleSeries = GardenAngleSeries + 1;
constexpr std::size_t SeriesCount = FieldAngleSeries + 1;

// The value of line Series in Row: a count, a turn chance or share in percent, or an angle in
// degrees; none where the turn's region holds no beast (the seed leaves a gap there), and
// for shares where the row's habits are unknown.
std::optional<double> SeriesValue(const TStatisticsRow& Row, std::size_t Series,
                                  TTurnView View = {});

// One line at one tick across the seeds.
struct TSpread {
    int Seeds = 0;     // seeds that give a value here; 0 is a gap in the line
    double Median = 0; // the value itself when only one seed gives one
    double Lower = 0;  // first quartile; Median when Seeds < 2 (no band there)
    double Upper = 0;  // third quartile; likewise
    double Mean = 0;   // of the seeds' values: shares whose medians sum to 0 stack by it
};

struct TTickSummary {
    std::uint64_t Tick = 0;
    std::array<TSpread, SeriesCount> Series{};
};

struct TSeedSummary {
    std::size_t Seeds = 0;           // distinct seeds among the rows
    std::vector<TTickSummary> Ticks; // every tick that a row has, rising
};

// The quantile P (0 to 1) of Values sorted ascending, not empty: linear interpolation between
// the order statistics, x[h] at h = (n - 1) P counted from 0 and read between neighbours for
// a fraction (the "type 7" of the usual taxonomy, a spreadsheet's QUARTILE). It needs no
// assumption about the distribution and gives the value itself for one seed; the median of
// two is their mean.
double Quantile(std::span<const double> Sorted, double P);

// True when the rows hold more than one seed: the figure then shows the summary.
bool SeveralSeeds(std::span<const TStatisticsRow> Rows);

// The summary of Rows: at most one row per seed and tick (the reader refuses more), in any
// order. A tick counts the seeds that have a row there, and for a turn line those whose row
// has beasts in the region, so ticks that differ between seeds are summed up over the seeds
// present at each. The turn lines are those of View.
TSeedSummary SummariseSeeds(std::span<const TStatisticsRow> Rows, TTurnView View = {});

} // namespace wimmelfeld::figure
