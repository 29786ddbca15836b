// One row of the statistics CSV read and checked: its fields as the header lays them out,
// each a number in its range, and the rules of a valid world that its form promises.
#pragma once

#include "Conditions.h"
#include "Statistics.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::plot {

// Reads Line, a row of the last header's layout, into Row and Conditions: nothing when it
// reads, else why not, without the line's number. Columns: the condition columns of the
// header, indices into ConditionTable; Conditions gets their values, the other conditions
// their defaults. Habits: the header has the columns of the habit shares, the angles and
// mrca_tick; without them the row's HabitsKnown is false and it has no MrcaTick.
//
// A row keeps the rules of a valid world (ValidWorld.h) where its form promises them: the
// beasts in the garden are some of the population, a mean is finite and not negative, a turn
// chance at most MaxTurnChance. What a saved world's history must keep besides (at most
// MaxBeasts beasts, a largest generation of 1 or more, or 0 in an empty world, a mean at most
// the largest value it averages) is not asked of a CSV row.
std::optional<std::string> ReadRow(std::string_view Line, bool Habits,
                                   const std::vector<std::size_t>& Columns, TStatisticsRow& Row,
                                   TConditions& Conditions);

} // namespace wimmelfeld::plot
