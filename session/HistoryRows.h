// What a history view of a run shows beside the run itself: its rows up to the tick it stands
// at, and the ticks at which the conditions of the running world changed. For the history
// window and the browser page alike.
#pragma once

#include "Run.h"
#include "Statistics.h"

#include <cstdint>
#include <vector>

namespace wimmelfeld {

// The history's rows, and a row measured now when the run stands past the last one: a chart or
// a saved CSV reaches the tick shown beside it. None before the run's first "Neu".
std::vector<TStatisticsRow> RowsUpToNow(const TRun& Run);

// The ticks after which a condition of the running world changed (not only one of a new world:
// showers, seed-beasts, seed-energy), each once, in order: where a chart marks a change.
std::vector<std::uint64_t> ConditionChangeTicks(const TRun& Run);

} // namespace wimmelfeld
