// A run: one world with what every face keeps beside it, the seed its random source was last
// seeded with, the ticks since its new world and the history of its statistics. The window,
// the history window, the runner, the fuzz corpus, the benchmarks and the tests all drive a
// world through a run, so that a tick is counted and measured in one place.
#pragma once

#include "History.h"
#include "Lineage.h"
#include "Statistics.h"
#include "World.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wimmelfeld {

// A change of the run's conditions: made after tick Tick (before tick Tick + 1), leaving
// Conditions in force.
struct TConditionChange {
    std::uint64_t Tick = 0;
    TConditions Conditions;
    bool operator==(const TConditionChange&) const = default;
};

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
    // The new worlds made since the random source was last seeded: 1 for the world a seed
    // makes again by itself, more for those that went on from an earlier world's draws; 0
    // before the first, and for a world taken over (its file gives its seed).
    int NewWorldsSinceSeed() const { return FNewWorldsSinceSeed; }
    // The first tick since the new world at which no beast lived (0 for a world that began
    // without any); none while beasts live. A world taken over without beasts died out at the
    // first of its history's rows with none, or, without such a row, at the tick it stands at.
    std::optional<std::uint64_t> ExtinctAt() const {
        return FWorld.Beasts.Occupied(1) ? std::nullopt : FExtinctAt;
    }
    const THistory& History() const { return FHistory; }

    // Whether the history takes its rows; on by default. A run that never shows or saves its
    // history (the runner without --save) saves the measurements.
    void KeepHistory(bool Keep) { FKeepHistory = Keep; }
    // Whether the run keeps its lineage (ids and tree), from the next new world on; on by
    // default, pruned to the ancestors of the living. KeepAll keeps every beast ever born. A
    // world taken over without ids keeps no lineage until its next new world; one taken over
    // with its tree keeps that tree, pruned or whole as it was saved, until then.
    void KeepLineage(bool Keep, bool KeepAll = false);
    // The lineage, or nullptr when none is kept.
    const TLineage* Lineage() const { return FLineage ? &*FLineage : nullptr; }

    // The conditions in force now (the world's).
    const TConditions& Conditions() const { return FWorld.Conditions(); }
    // The conditions in force at the last new world, and the changes made since, in the order
    // of their ticks: with the seed, what reproduces the run.
    const TConditions& StartConditions() const { return FStartConditions; }
    const std::vector<TConditionChange>& Changes() const { return FChanges; }
    // Puts Conditions in force from the next tick on; those of a new world (showers,
    // seed-beasts, seed-energy) matter from the next NewWorld. A change from what is in force
    // is recorded with the current tick (several at one tick all stay, in order); the same
    // conditions again change and record nothing. Conditions must pass CheckConditions (an
    // assertion).
    void SetConditions(const TConditions& Conditions);
    // The conditions under which tick Tick ran, and so those of the history's row at Tick:
    // the start conditions with every change made before it (a change after tick T is in
    // force from tick T + 1 on).
    const TConditions& ConditionsAt(std::uint64_t Tick) const;

    // The changes to come, in the order of their ticks, each made as SetConditions makes it
    // once the run stands at its tick: by Step after the tick (its history row taken first),
    // or at once for the tick the run stands at. Schedule replaces the changes to come;
    // several at one tick are made in the order given. None may lie before Ticks() nor out of
    // order (assertions). A new world and a run taken over drop them: their ticks were those
    // of the world before.
    void Schedule(std::vector<TConditionChange> Changes);
    std::span<const TConditionChange> Scheduled() const {
        return std::span(FSchedule).subspan(FScheduleDone);
    }

    // Reseeds the world's random source and records Seed as the run's.
    void Randomize(std::uint32_t Seed);
    // What "Neu" does: a new world on this random source and the conditions in force (they
    // become the start conditions, with no changes yet), tick 0, and a history with its row at
    // tick 0.
    void NewWorld();
    // One tick of the world, counted, with a history row where one is due, and every
    // CounterHoldPeriod ticks the beasts' ages and generations held below their tops (Rules.h).
    // False, running nothing, once the run is at MaxTicks: the counter never wraps.
    bool Step();
    // The world's statistics now: the history's row when it took one at this tick (a run
    // measures a tick once), else those measured before a change made at this tick (the tick
    // ran under the conditions before it), else measured.
    TStatistics Measure() const;

    // Takes over a run whose world (table, picture, last turn, random state) was put into
    // World() from a saved one: its seed, ticks and history. A history without rows (a world
    // saved before its first "Neu") starts anew as "Neu" starts one, with a row at Ticks when
    // one is due there. The conditions, their start and their changes stay as they are.
    // With Lineage (the saved run's ids and tree, restored for this table at Ticks: the world
    // file's reader checks a file's), the run keeps a copy of it and its ids and tree go on;
    // without, the table's beasts have no ids and the run keeps no lineage until its next new
    // world.
    void TakeOver(std::uint32_t Seed, std::uint64_t Ticks, const THistory& History,
                  const TLineage* Lineage = nullptr);
    // The same with the saved run's record of conditions: Start becomes the start conditions,
    // Changes the changes since, and the last change's conditions (or Start) those in force.
    // The record must pass CheckConditionRecord for Ticks (an assertion: the world file's
    // reader checks a file's).
    void TakeOver(std::uint32_t Seed, std::uint64_t Ticks, const THistory& History,
                  const TConditions& Start, const std::vector<TConditionChange>& Changes,
                  const TLineage* Lineage = nullptr);

private:
    TWorld FWorld;
    std::uint32_t FSeed;
    std::uint64_t FTicks = 0;
    int FNewWorldsSinceSeed = 0;
    std::optional<std::uint64_t> FExtinctAt;
    THistory FHistory;
    bool FKeepHistory = true;
    TConditions FStartConditions;
    std::vector<TConditionChange> FChanges;
    // The changes to come: FSchedule from FScheduleDone on, the next at FScheduledTick (none:
    // NoneScheduled, past every tick a run counts).
    static constexpr std::uint64_t NoneScheduled = UINT64_MAX;
    std::vector<TConditionChange> FSchedule;
    std::size_t FScheduleDone = 0;
    std::uint64_t FScheduledTick = NoneScheduled;
    // The statistics of the tick of a change, measured before it when the history took no row
    // at that tick.
    std::optional<TStatisticsRow> FBeforeChange;
    void MakeScheduledChanges();
    void DropSchedule();
    bool FKeepLineage = true;
    bool FKeepAllLineage = false;
    std::optional<TLineage> FLineage;
};

} // namespace wimmelfeld
