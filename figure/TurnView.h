// What the figure's two turn panels show of a row: the region's mean turn chances or the shares
// of its beasts' habits, each over the six turns or over the four that remain when mirror turns
// are pooled. Pure arithmetic on TStatistics, no drawing, so that it can be checked number by
// number; the history window's switch and wimmelfeld-plot's --shares and --pooled choose it.
#pragma once

#include "Statistics.h"

#include <array>
#include <cstddef>
#include <optional>

namespace wimmelfeld::figure {

enum class TTurnMeasure {
    Means,  // the region's mean chance of each turn, in percent (the default)
    Shares, // the share of the region's beasts whose habit is each turn, stacked to 100 %
};

struct TTurnView {
    TTurnMeasure Measure = TTurnMeasure::Means;
    bool Pooled = false; // the four turns of PoolMirrors instead of the six

    bool operator==(const TTurnView&) const = default;
};

enum class TRegion { Garden, Field };

// Lines in a turn panel: 6, or PooledCount when pooled.
std::size_t TurnLineCount(TTurnView View);

// A turn panel's values, one per line (the first TurnLineCount(View) are used, the rest 0):
// none where the region holds no beast, and for shares also where the row's habits are unknown
// (a file written before habits were measured), so that the line has a gap there.
using TTurnValues = std::array<double, GeneCount>;
std::optional<TTurnValues> TurnValues(const TStatisticsRow& Row, TRegion Region, TTurnView View);

// The mean turning angle of Region's beasts in degrees (MeanTurningAngle of its mean chances);
// none where the region holds no beast.
std::optional<double> RegionAngle(const TStatisticsRow& Row, TRegion Region);

// Shares stacked for drawing: the top of each of the first Count layers, the running sum from
// the bottom, brought to a total of 100. Shares of one row sum to 100 already; medians across
// seeds need not (three seeds with all beasts on three different habits give medians of 0),
// so they are scaled by 100 over their sum. Where the first Count values sum to 0 none are
// given: Fallback, shares that do sum to 100 (the seeds' mean shares), stand in.
TTurnValues StackedShares(const TTurnValues& Shares, std::size_t Count,
                          const TTurnValues& Fallback);

} // namespace wimmelfeld::figure
