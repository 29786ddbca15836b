// The layouts of the statistics CSV's header: today's columns, those of a file written before
// the habit shares, and the condition columns after either. For the statistics reader.
#pragma once

#include "Beast.h"
#include "Conditions.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::plot {

// seed, tick, population, in_garden, generation_max, generation_mean, energy_mean, then three
// sets of GeneCount turn means: all beasts, the garden, the open field; the fields of files
// written before the habit shares end there. Then two sets of GeneCount habit shares (the
// garden, the open field), the garden's and the field's mean turning angle and mrca_tick.
inline constexpr std::size_t CountColumns = 5;
inline constexpr std::size_t TurnColumn = CountColumns + 2;
inline constexpr std::size_t FieldCountBeforeHabits = TurnColumn + 3 * GeneCount;
inline constexpr std::size_t HabitColumn = FieldCountBeforeHabits;
inline constexpr std::size_t AngleColumn = HabitColumn + 2 * GeneCount;
inline constexpr std::size_t MrcaColumn = AngleColumn + 2;
inline constexpr std::size_t FieldCount = MrcaColumn + 1;
// Today's fields and at most one column per condition.
inline constexpr std::size_t MostFields = FieldCount + ConditionCount;

// Column names of the header, for the messages.
std::array<std::string_view, FieldCount> ColumnNames();

// The statistics columns that Line, a header of the runner's, starts with: StatisticsHeader, or
// that of a file written before the habit shares; none when Line is no header of the runner's.
std::optional<std::string_view> HeaderOf(std::string_view Line);

// The condition columns named after the statistics columns Header in Line (HeaderOf), as
// indices into ConditionTable; or why they are none that wimmelfeld-run writes.
std::optional<std::string> ReadConditionColumns(std::string_view Line, std::string_view Header,
                                                std::vector<std::size_t>& Columns);

// Why the first line is no header of the runner's.
std::string NotTheHeader();

} // namespace wimmelfeld::plot
