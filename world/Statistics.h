// What the window's history and the runner's rows measure of a world: counts, generations,
// energy, and the mean turn chances of all beasts, of those in the garden and of those on the
// open field.
#pragma once

#include "Beast.h"

#include <array>
#include <cstdint>

namespace wimmelfeld {

class TWorld;
struct TConditions;

// True when (X, Y) lies within the conditions' garden-radius of their garden's centre, the edge
// included; without conditions, the default garden's (GardenRadius of the rules' centre).
bool InGarden(int X, int Y, const TConditions& Conditions);
bool InGarden(int X, int Y);
inline bool InGarden(const TBeast& Beast) {
    return InGarden(Beast.X, Beast.Y);
}

// Mean chance, in percent, that a beast's lottery draws turn k (Share(k) / Total * 100),
// averaged over the beasts of one region.
using TTurnMeans = std::array<double, GeneCount>;

struct TStatistics {
    int Population = 0;
    int InGarden = 0;      // beasts whose (X, Y) is in the garden; the rest are on the open field
    int GenerationMax = 0; // 0 in an empty world
    // Means over the living beasts; meaningless (left 0) when Population is 0.
    double GenerationMean = 0;
    double EnergyMean = 0;
    // Meaningless (left 0) where the region holds no beast.
    TTurnMeans TurnMean{};       // all beasts
    TTurnMeans GardenTurnMean{}; // the InGarden beasts
    TTurnMeans FieldTurnMean{};  // the Population - InGarden beasts on the open field

    int OnField() const { return Population - InGarden; }
};

// The statistics of World, its garden the disc of its conditions.
TStatistics MeasureWorld(const TWorld& World);

// One measurement in a run: the seed the run's world started from and the ticks since its new
// world (0 right after it).
struct TStatisticsRow {
    std::uint32_t Seed = 0;
    std::uint64_t Tick = 0;
    TStatistics Stats;
};

} // namespace wimmelfeld
