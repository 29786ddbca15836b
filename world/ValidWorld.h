// The rules of a valid world: what the world's own steps can leave in its beast table and in a
// run's history. A reader that takes a world or its statistics from outside (a saved world, a
// statistics CSV) checks them here, so that nothing the rules could not have made gets in, and
// so that the limits stay those of the steps that make the world (Rules.h).
//
// Each check returns true when its record keeps the rules; otherwise false, with the reason in
// plain English in Why ("energy 0, allowed 1 to 1500"). Why is all that a check changes.
#pragma once

#include "Beast.h"
#include "Conditions.h"
#include "History.h"
#include "Run.h"
#include "Statistics.h"
#include "Turning.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wimmelfeld {

// Headings 1..MaxHeading: the entries of the step tables (index 0 is unused).
constexpr int MaxHeading = int(StepX.size()) - 1;

// A turn chance is a percentage.
constexpr double MaxTurnChance = 100;

// ---- The conditions ----

// A run's record of conditions as TRun keeps it, for a world Ticks ticks after its new world:
// every set passes CheckConditions, and each change comes at a tick not before the one before
// it and not after Ticks, and leaves other conditions in force than those before it (TRun
// records nothing for the same conditions again). Why names the set: "start: ..." or
// "change 2 at tick 500: ...".
bool CheckConditionRecord(const TConditions& Start, const std::vector<TConditionChange>& Changes,
                          std::uint64_t Ticks, std::string& Why);

// What a run's conditions let a living beast be beyond what every run allows: its energies, both
// included, and how much older than the world it can be.
struct TBeastLimits {
    int LeastEnergy = 1;
    int MostEnergy = MaxEnergy;
    int AgeBeyondTicks = 0;
    bool operator==(const TBeastLimits&) const = default;
};

// The limits of a living beast in a run of this record, Ticks ticks after its new world (the
// record as CheckConditionRecord takes it); with every condition at its default, energy 1 to
// 1500 and an age of at most Ticks.
// - Energy at most the largest of the new world's seed-energy (a seeded beast keeps it until
//   its first step) and every max-energy that a tick so far ran under: a max-energy lowered at
//   a tick does not cut a beast that a death slid into the dead beast's slot, which is not
//   moved that tick.
// - At least 1, or 0 once a tick ran under division-energy 0: a beast of energy 1 then halves
//   to Round(0.5) = 0 and lives until its next step.
// - One tick older than the world when tick 1 ran under division-age 0: a seeded beast divides
//   on its first step, and its child, moved in the same tick, is 2 at tick 1.
TBeastLimits BeastLimits(const TConditions& Start, const std::vector<TConditionChange>& Changes,
                         std::uint64_t Ticks);

// ---- The beast table ----

// The largest age and generation a living beast can have in a world Ticks ticks after its new
// world, by the counters' hold (Rules.h): the hold's value plus what the ticks since the last
// hold can add to it. Below INT32_MAX, so that the next ++Age and ++Generation cannot overflow.
std::int32_t MaxAgeAt(std::uint64_t Ticks);
std::int32_t MaxGenerationAt(std::uint64_t Ticks);

// Holds each beast's age and generation at AgeHold and GenerationHold, as the run does every
// CounterHoldPeriod ticks.
void HoldCounters(TBeastTable& Beasts);

// A living beast (Alive 1) of a world Ticks ticks after its new world, within Limits.
bool CheckLivingBeast(const TBeast& Beast, std::uint64_t Ticks, const TBeastLimits& Limits,
                      std::string& Why);

// An empty slot (Alive 0) of that world. Why starts with "empty slot: ".
bool CheckEmptySlot(const TBeast& Beast, const TBeastLimits& Limits, std::string& Why);

// ---- Statistics and the history ----

// The beasts in the garden are some of the population: 0 <= InGarden <= Population.
bool InGardenFits(const TStatistics& Stats);

// A mean of numbers in 0..Max: finite and in 0..Max too (so also as a rounded double).
bool MeanInRange(double Mean, double Max);

// How a check writes a real number in Why: as the reader's file spells it (the world file's
// JSON writes 1000 as 1000.0), so that the message shows the number as it stands there.
using TRealText = std::string (*)(double Value);

// What MeasureWorld can measure in a world whose beasts keep Limits: a population of
// 0..MaxBeasts, generations of 1 and more (all 0 in an empty world), means within the extremes
// of what they average.
bool CheckStatistics(const TStatistics& Stats, const TBeastLimits& Limits, TRealText RealText,
                     std::string& Why);

// A row of the history of a world at tick Ticks whose beasts kept Limits so far: its
// statistics, at a tick not after Ticks.
bool CheckHistoryRow(const TStatisticsRow& Row, std::uint64_t Ticks, const TBeastLimits& Limits,
                     TRealText RealText, std::string& Why);

// What MeasureWorld measures of habits and ancestry, in a row whose HabitsKnown is true: each
// region's habit shares in 0..100, summing to 100 where the region holds a beast (to rounding)
// and all 0 where it holds none; a common ancestor born not after the row's tick, and none in
// an empty world.
bool CheckHabitsAndAncestor(const TStatisticsRow& Row, TRealText RealText, std::string& Why);

// The ticks a run has counted: at most MaxTicks, where a run stops, so that it can run on.
bool CheckTicks(std::uint64_t Ticks, std::string& Why);

// A history that fits a world at tick Ticks (History as THistory::Restore took it): it holds
// the last row that was due, since a run adds a row at every multiple of the stride.
bool CheckHistoryFit(const THistory& History, std::uint64_t Ticks, std::string& Why);

} // namespace wimmelfeld
