// What the window's history and the runner's rows measure of a world: counts, generations,
// energy, and the mean turn chances of all beasts, of those in the garden and of those on the
// open field.
#pragma once

#include "Beast.h"

#include <array>
#include <cstdint>
#include <optional>

namespace wimmelfeld {

class TWorld;

// Mean chance, in percent, that a beast's lottery draws turn k (Share(k) / Total * 100),
// averaged over the beasts of one region.
using TTurnMeans = std::array<double, GeneCount>;

// Share, in percent, of one region's beasts whose habit is turn k. A beast's habit is its most
// likely turn, the largest share of its lottery; a beast whose largest share two or more turns
// hold counts to each of them equally (1/2, 1/3, ...). The six sum to 100 where the region
// holds a beast.
using THabitShares = std::array<double, GeneCount>;

// Left and right are mirror images under the rules: a turn by 60 and one by 300 degrees are
// the same habit mirrored, and so are 120 and 240. The four turns that remain when each is
// pooled with its mirror, in this order: "leichte Kurve" (turns 1 and 5), "scharfe Kurve"
// (2 and 4), "Umkehr" (3) and "geradeaus" (6).
constexpr int PooledCount = 4;
using TPooled = std::array<double, PooledCount>;
TPooled PoolMirrors(const std::array<double, GeneCount>& Turns);

// The mean turning angle in degrees, 0..180, of chances Means in percent (as TTurnMeans): the
// chance-weighted mean of 60, 120, 180, 120, 60 and 0 degrees for turns 1..6, the angle a turn
// changes the heading by whichever side it turns to.
double MeanTurningAngle(const TTurnMeans& Means);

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
    THabitShares GardenHabit{};  // the InGarden beasts
    THabitShares FieldHabit{};   // those on the open field
    // False for a row of a file written before habits were measured: its shares are unknown
    // (left 0), not those of an empty region.
    bool HabitsKnown = true;
    // The tick at which the most recent common ancestor of all living beasts was born; none
    // while the living descend from more than one seeded beast, in an empty world, and where
    // the run keeps no lineage.
    std::optional<std::uint64_t> MrcaTick;

    int OnField() const { return Population - InGarden; }
};

// The statistics of World, its garden the disc of its conditions; MrcaTick from the lineage the
// world keeps, if any.
TStatistics MeasureWorld(const TWorld& World);

// One measurement in a run: the seed the run's world started from and the ticks since its new
// world (0 right after it).
struct TStatisticsRow {
    std::uint32_t Seed = 0;
    std::uint64_t Tick = 0;
    TStatistics Stats;
};

} // namespace wimmelfeld
