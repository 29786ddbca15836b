// A run: one world with what every face keeps beside it, the seed its random source was last
// seeded with, the ticks since its new world and the history of its statistics. The window,
// the history window, the runner, the fuzz corpus, the benchmarks and the tests all drive a
// world through a run, so that a tick is counted and measured in one place.
#pragma once

#include "History.h"
#include "Statistics.h"
#include "World.h"

#include <cstdint>

namespace wimmelfeld {

class TRun {
public:
    // A world with an empty table, its random source seeded with Seed; tick 0, no history.
    explicit TRun(std::uint32_t Seed = 5489u);
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    TWorld& World() { return FWorld; }
    const TWorld& World() const { return FWorld; }
    // The seed the random source was last seeded with: what the history's rows and a saved
    // world record as the run's seed.
    std::uint32_t Seed() const { return FSeed; }
    // Ticks since the last new world (or since the new world of a run taken over).
    std::uint64_t Ticks() const { return FTicks; }
    const THistory& History() const { return FHistory; }

    // Whether the history takes its rows; on by default. A run that never shows or saves its
    // history (the runner without --save) saves the measurements.
    void KeepHistory(bool Keep) { FKeepHistory = Keep; }

    // Reseeds the world's random source and records Seed as the run's.
    void Randomize(std::uint32_t Seed);
    // What "Neu" does: a new world on this random source, tick 0, and a history with its row
    // at tick 0.
    void NewWorld();
    // One tick of the world, counted, with a history row where one is due. False, running
    // nothing, once the run is at MaxTicks: the counter never wraps.
    bool Step();
    // The world's statistics now: the history's row when it took one at this tick (a run
    // measures a tick once), else measured.
    TStatistics Measure() const;

    // Takes over a run whose world (table, picture, last turn, random state) was put into
    // World() from a saved one: its seed, ticks and history. A history without rows (a world
    // saved before its first "Neu") starts anew as "Neu" starts one, with a row at Ticks when
    // one is due there.
    void TakeOver(std::uint32_t Seed, std::uint64_t Ticks, const THistory& History);

private:
    TWorld FWorld;
    std::uint32_t FSeed;
    std::uint64_t FTicks = 0;
    THistory FHistory;
    bool FKeepHistory = true;
};

} // namespace wimmelfeld
