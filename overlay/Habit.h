// A beast's habit: its most likely turn, the largest share of its lottery, as the statistics'
// habit shares count it.
#pragma once

#include "Beast.h"

namespace wimmelfeld {

// The turn 1..6 that holds the largest share of the lottery Genes make, or 0 when two or more
// hold it (a tie).
int HabitOf(const TGenes& Genes);

} // namespace wimmelfeld
