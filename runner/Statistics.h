// The statistics rows that the runner writes to stdout as CSV.
#pragma once

#include "World.h"

#include <array>
#include <cstdint>
#include <string>

namespace wimmelfeld::runner {

// True when the beast's (X, Y) lies within GardenRadius of the garden's centre.
bool InGarden(const TBeast& Beast);

struct TStatistics {
    int Population = 0;
    int InGarden = 0;
    int GenerationMax = 0; // 0 in an empty world
    // Means over the living beasts; meaningless when Population is 0.
    double GenerationMean = 0;
    double EnergyMean = 0;
    // Mean chance, in percent, that a beast's lottery draws turn k: Share(k) / Total * 100.
    std::array<double, GeneCount> TurnMean{};
};

TStatistics MeasureWorld(const TWorld& World);

// "seed,tick,population,...,turn6" with no line end.
extern const char StatisticsHeader[];

// A mean with two decimals, '.' as the decimal point whatever the user's locale.
std::string FormatMean(double Value);

// One row with its LF. An empty world leaves the mean columns empty.
std::string StatisticsRow(std::uint32_t Seed, std::uint64_t Tick, const TStatistics& Stats);

} // namespace wimmelfeld::runner
