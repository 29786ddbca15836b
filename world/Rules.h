// The numbers of the world's rules, in one place.
#pragma once

#include "Beast.h"
#include "FieldPicture.h"

#include <cstdint>

namespace wimmelfeld {

// Seeding: 19 beasts anywhere, one in the garden.
constexpr int SeedCount = 20;
constexpr int SeedEnergy = 200;
// Where a seeded beast stands: the first SeedCount - 1 in columns SeedMinX..SeedMaxX and rows
// SeedMinY..SeedMaxY (to the field's last column and row), the last in columns and rows
// SeedGardenMin..SeedGardenMax, inside the garden.
constexpr int SeedMinX = 5, SeedMaxX = FieldWidth - 1;
constexpr int SeedMinY = 5, SeedMaxY = FieldHeight - 1;
constexpr int SeedGardenMin = 80, SeedGardenMax = 119;

// Food.
constexpr int NewWorldShowers = 16000;  // showers that fall at once on a new world
constexpr int OpenDropsPerShower = 2;   // anywhere on columns 1..799, rows 1..599
constexpr int GardenDropsPerShower = 4; // into the garden disc
constexpr int GardenCentreX = 100;
constexpr int GardenCentreY = 100;
constexpr int GardenReach = 50; // drop radius is Random(GardenReach): 0..49 pixels
// The garden: the disc, edge included, that its drops reach (columns and rows 51..149).
constexpr int GardenRadius = GardenReach - 1;
// The largest garden a run may have: its disc, 599 pixels across, still fits the field's
// 600 rows.
constexpr int MaxGardenRadius = (FieldHeight - 1) / 2; // 299
// The last seeded beast's box around any garden's centre: SeedBoxSize columns and rows from
// the centre minus SeedBoxBefore (80..119 around the centre 100).
constexpr int SeedBoxSize = SeedGardenMax - SeedGardenMin + 1; // 40
constexpr int SeedBoxBefore = GardenCentreX - SeedGardenMin;   // 20
static_assert(GardenCentreY - SeedGardenMin == SeedBoxBefore);

// Energy, per step.
constexpr int FoodEnergy = 40;  // gained on a food pixel
constexpr int StepCost = 1;     // lost on a step without food
constexpr int MaxEnergy = 1500; // more is cut to this
// A beast divides when both its age and its energy are strictly above these.
constexpr int DivisionAge = 800;
constexpr int DivisionEnergy = 800;
// On division each half changes one gene by Random(2 MutationStep + 1) - MutationStep.
constexpr int MutationStep = 1;

// Borders: after a move X lies in MinX..MaxX and Y in MinY..MaxY. A beast that steps below
// the low limit is put at Reentry (one further in than the limit).
constexpr int MinX = 3, MaxX = 797;
constexpr int MinY = 3, MaxY = 597;
constexpr int Reentry = 4;

// A beast's age and generation are 32-bit counters, which an ordinary run can fill: a beast that
// never starves nor divides ages a tick per tick. Every CounterHoldPeriod ticks the run holds
// them below their tops (TRun::Step, outside the walk over the beasts, so that a tick costs
// nothing more): an age above AgeHold becomes AgeHold, a generation above GenerationHold
// becomes GenerationHold. Between two holds an age grows by at most one a tick, and a
// generation by at most MaxBeasts (a tick divides at most once per slot), so neither reaches
// INT32_MAX; the reader of a saved world allows what a run can have made (MaxAgeAt and
// MaxGenerationAt in ValidWorld.h). A run that keeps a tree never gets near the generation's
// hold: its trunk would hold a node for each of some 1.8 * 10^9 generations.
constexpr std::uint64_t CounterHoldPeriod = std::uint64_t(1) << 20; // ticks, a power of two
constexpr std::int32_t AgeHold = std::int32_t(INT32_MAX - CounterHoldPeriod);
constexpr std::int32_t GenerationHold =
    std::int32_t(INT32_MAX - std::uint64_t(MaxBeasts) * CounterHoldPeriod);
static_assert(GenerationHold > 1'000'000'000);

} // namespace wimmelfeld
