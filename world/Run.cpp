#include "Run.h"

#include "Rules.h"
#include "ValidWorld.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace wimmelfeld {

TRun::TRun(std::uint32_t Seed) : FWorld(Seed), FSeed(Seed) {
    KeepLineage(true);
}

void TRun::Randomize(std::uint32_t Seed) {
    FWorld.Randomize(Seed);
    FSeed = Seed;
    FNewWorldsSinceSeed = 0;
}

void TRun::SetConditions(const TConditions& Conditions) {
    if (Conditions == FWorld.Conditions())
        return;
    // The tick ran under the conditions in force so far (the garden decides who counts as
    // in it): measured under them, as the history's row at it is, whenever Measure is asked.
    const auto& Rows = FHistory.Rows();
    const bool Measured = (!Rows.empty() && Rows.back().Tick == FTicks) ||
                          (FBeforeChange && FBeforeChange->Tick == FTicks);
    if (!Measured)
        FBeforeChange = TStatisticsRow{FSeed, FTicks, MeasureWorld(FWorld)};
    FWorld.SetConditions(Conditions);
    FChanges.push_back({FTicks, Conditions});
}

void TRun::Schedule(std::vector<TConditionChange> Changes) {
    assert(std::is_sorted(
        Changes.begin(), Changes.end(),
        [](const TConditionChange& A, const TConditionChange& B) { return A.Tick < B.Tick; }));
    assert(Changes.empty() || Changes.front().Tick >= FTicks);
    FSchedule = std::move(Changes);
    FScheduleDone = 0;
    FScheduledTick = FSchedule.empty() ? NoneScheduled : FSchedule.front().Tick;
    if (FScheduledTick == FTicks)
        MakeScheduledChanges();
}

void TRun::MakeScheduledChanges() {
    while (FScheduleDone < FSchedule.size() && FSchedule[FScheduleDone].Tick == FTicks)
        SetConditions(FSchedule[FScheduleDone++].Conditions);
    FScheduledTick =
        FScheduleDone < FSchedule.size() ? FSchedule[FScheduleDone].Tick : NoneScheduled;
}

void TRun::DropSchedule() {
    FSchedule.clear();
    FScheduleDone = 0;
    FScheduledTick = NoneScheduled;
    FBeforeChange.reset();
}

const TConditions& TRun::ConditionsAt(std::uint64_t Tick) const {
    const TConditions* InForce = &FStartConditions;
    for (const TConditionChange& Change : FChanges) {
        if (Change.Tick >= Tick)
            break;
        InForce = &Change.Conditions;
    }
    return *InForce;
}

void TRun::KeepLineage(bool Keep, bool KeepAll) {
    FKeepLineage = Keep;
    FKeepAllLineage = KeepAll;
    FWorld.KeepLineage(nullptr);
    FLineage.reset();
    if (Keep) {
        FLineage.emplace(KeepAll);
        FWorld.KeepLineage(&*FLineage);
    }
}

void TRun::NewWorld() {
    // A world taken over drops the lineage or brings its own, pruned or whole as it was
    // saved: a new world keeps the run's own again.
    if (FKeepLineage != FLineage.has_value() ||
        (FLineage && FLineage->KeepsAll() != FKeepAllLineage))
        KeepLineage(FKeepLineage, FKeepAllLineage);
    if (FLineage)
        FLineage->SetTick(0);
    FWorld.NewWorld(); // ends with ShowCount
    FStartConditions = FWorld.Conditions();
    FChanges.clear();
    FTicks = 0;
    ++FNewWorldsSinceSeed;
    FExtinctAt.reset();
    if (!FWorld.Beasts.Occupied(1))
        FExtinctAt = 0;
    DropSchedule();
    FHistory.Clear();
    if (FKeepHistory)
        FHistory.Add({FSeed, 0, MeasureWorld(FWorld)});
}

bool TRun::Step() {
    if (FTicks == MaxTicks)
        return false;
    if (FLineage)
        FLineage->SetTick(FTicks + 1); // births and ends of this tick
    FWorld.StepWorld();
    ++FTicks;
    // Outside the walk over the beasts: a mask and a compare a tick.
    if ((FTicks & (CounterHoldPeriod - 1)) == 0)
        HoldCounters(FWorld.Beasts);
    // The table is packed from slot 1: one look tells whether anyone lives. Beasts put into
    // the table from outside the rules (as tests place them) end an extinction.
    if (const bool Alive = FWorld.Beasts.Occupied(1); Alive == FExtinctAt.has_value())
        FExtinctAt = Alive ? std::nullopt : std::optional<std::uint64_t>(FTicks);
    if (FKeepHistory && FHistory.Due(FTicks))
        FHistory.Add({FSeed, FTicks, MeasureWorld(FWorld)});
    if (FTicks == FScheduledTick) // after the row: the change is made after its tick
        MakeScheduledChanges();
    return true;
}

TStatistics TRun::Measure() const {
    const auto& Rows = FHistory.Rows();
    if (!Rows.empty() && Rows.back().Tick == FTicks)
        return Rows.back().Stats;
    if (FBeforeChange && FBeforeChange->Tick == FTicks)
        return FBeforeChange->Stats;
    return MeasureWorld(FWorld);
}

void TRun::TakeOver(std::uint32_t Seed, std::uint64_t Ticks, const THistory& History,
                    const TConditions& Start, const std::vector<TConditionChange>& Changes,
                    const TLineage* Lineage) {
    [[maybe_unused]] std::string Why;
    assert(CheckConditionRecord(Start, Changes, Ticks, Why));
    // First, so that a history row measured below sees the garden in force.
    FStartConditions = Start;
    FChanges = Changes;
    FWorld.SetConditions(Changes.empty() ? Start : Changes.back().Conditions);
    TakeOver(Seed, Ticks, History, Lineage);
}

void TRun::TakeOver(std::uint32_t Seed, std::uint64_t Ticks, const THistory& History,
                    const TLineage* Lineage) {
    // Copied before the run's own is dropped: Lineage may be it.
    std::optional<TLineage> Kept;
    if (Lineage)
        Kept.emplace(*Lineage);
    // Without a tree, the table's beasts came without ids: no tree fits them.
    FWorld.KeepLineage(nullptr);
    FLineage = std::move(Kept);
    if (FLineage) {
        FLineage->SetTick(Ticks);
        FWorld.KeepLineage(&*FLineage);
    }
    FSeed = Seed;
    FTicks = Ticks;
    FNewWorldsSinceSeed = 0;
    DropSchedule();
    FExtinctAt.reset();
    if (!FWorld.Beasts.Occupied(1)) {
        FExtinctAt = Ticks;
        for (const TStatisticsRow& Row : History.Rows())
            if (Row.Stats.Population == 0) {
                FExtinctAt = Row.Tick;
                break;
            }
    }
    FHistory = History;
    if (FHistory.Rows().empty()) {
        FHistory.Clear();
        if (FKeepHistory && FHistory.Due(FTicks))
            FHistory.Add({FSeed, FTicks, MeasureWorld(FWorld)});
    }
}

} // namespace wimmelfeld
