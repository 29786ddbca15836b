/*
 * Derives a history view's rows up to now and the ticks where the running world's conditions
 * changed, both from the run.
 */
#include "HistoryRows.h"

#include "Conditions.h"

namespace wimmelfeld {

std::vector<TStatisticsRow> RowsUpToNow(const TRun& Run) {
    std::vector<TStatisticsRow> Rows = Run.History().Rows();
    // An empty history stays empty; a row measured now, keeping the last seed, is added only past
    // the last row.
    if (!Rows.empty() && Rows.back().Tick < Run.Ticks())
        Rows.push_back({Rows.back().Seed, Run.Ticks(), MeasureWorld(Run.World())});
    return Rows;
}

std::vector<std::uint64_t> ConditionChangeTicks(const TRun& Run) {
    std::vector<std::uint64_t> Ticks;
    const TConditions* Before = &Run.StartConditions();
    for (const TConditionChange& Change : Run.Changes()) {
        bool Running = false; // whether a condition of the running world changed
        for (const TConditionInfo& Info : ConditionTable)
            Running =
                Running || (!Info.NewWorld && Change.Conditions.*Info.Field != Before->*Info.Field);
        // A change at the same tick as the last mark is skipped.
        if (Running && (Ticks.empty() || Ticks.back() != Change.Tick))
            Ticks.push_back(Change.Tick);
        // Each change is compared with the one before it, and the first with the start conditions.
        Before = &Change.Conditions;
    }
    return Ticks;
}

} // namespace wimmelfeld
