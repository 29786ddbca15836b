// Made-up statistics rows and their CSV, for the tests of the CSV reader and of the figures
// drawn from it.
#pragma once

#include "Conditions.h"
#include "Statistics.h"

#include <cstdint>
#include <span>
#include <string>

namespace wimmelfeld::test {

// A row at Tick whose means differ from turn to turn and from region to region (so that a
// column read into the wrong place shows): turn k of the garden is Garden + k, of the field
// Field + k, of all beasts All + k, in percent.
TStatisticsRow MakeRow(std::uint64_t Tick, int Population, int InGarden, double Garden = 10,
                       double Field = 20, double All = 30);

// Row of seed Seed instead of MakeRow's 7.
TStatisticsRow WithSeed(TStatisticsRow Row, std::uint32_t Seed);

// The header and Rows as the runner writes them.
std::string CsvText(std::span<const TStatisticsRow> Rows);

// Rows under their conditions (Conditions[I] in force at Rows[I]) as the runner writes a sweep:
// one header whose condition columns are those in which any row differs from the defaults
// (TConditionColumns).
std::string CsvText(std::span<const TStatisticsRow> Rows, std::span<const TConditions> Conditions);

} // namespace wimmelfeld::test
