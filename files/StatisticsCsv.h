// The statistics rows as CSV text, the form in which the runner writes them to stdout and the
// history window saves them. '.' is the decimal point whatever the user's locale.
#pragma once

#include "Statistics.h"

#include <cstdint>
#include <string>

namespace wimmelfeld {

// "seed,tick,population,...,turn6,garden_turn1,...,field_turn6" with no line end.
extern const char StatisticsHeader[];

// A mean with two decimals, as printf("%.2f") in the C locale.
std::string FormatMean(double Value);

// One row with its LF. The means of a region that holds no beast are left empty: the
// generation, energy and turn means of an empty world, the garden's turns without a beast in
// the garden, the open field's turns without one outside it.
std::string StatisticsRow(const TStatisticsRow& Row);
inline std::string StatisticsRow(std::uint32_t Seed, std::uint64_t Tick, const TStatistics& Stats) {
    return StatisticsRow(TStatisticsRow{Seed, Tick, Stats});
}

} // namespace wimmelfeld
