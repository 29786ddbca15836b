#include "Trails.h"

#include "Run.h"

#include <cassert>
#include <cstdlib>

namespace wimmelfeld {

namespace {

TTrailPoint PointOf(const TBeast& Beast) {
    return {std::int16_t(Beast.X), std::int16_t(Beast.Y)};
}

// Whether a beast now at To can be the one that stood at From a tick ago: a step moves it at
// most 2 pixels along each axis, and a border puts it back at most MaxStep away (a beast seeded
// on column 799 steps to 801 and is put back on MaxX, 797).
constexpr int MaxStep = 4;
bool WithinStep(TTrailPoint From, TTrailPoint To) {
    return std::abs(From.X - To.X) <= MaxStep && std::abs(From.Y - To.Y) <= MaxStep;
}

// How many slots ahead of the expected one the walk without ids looks for a beast's old
// slot: the deaths of one tick, which move the beasts behind them down.
constexpr int PositionSearch = 8;

} // namespace

// Every living beast holds one trail, and during a record the old ones are freed only after
// the new are taken: at most MaxBeasts of each.
TTrails::TTrails() : Pool(2 * MaxBeasts) {
    Clear();
}

void TTrails::Clear() {
    FValid = false;
    FCount = 0;
    Unused.clear();
    for (int Trail = int(Pool.size()) - 1; Trail >= 0; --Trail)
        Unused.push_back(std::int16_t(Trail));
}

int TTrails::TakeTrail() {
    assert(!Unused.empty());
    const int Trail = Unused.back();
    Unused.pop_back();
    return Trail;
}

void TTrails::FreeTrail(int Trail) {
    Unused.push_back(std::int16_t(Trail));
}

const TTrail* TTrails::Of(int Slot) const {
    assert(Slot >= 1 && Slot <= MaxBeasts);
    if (!FValid || Slot > FCount)
        return nullptr;
    return &Pool[std::size_t(TrailOf[std::size_t(Slot - 1)])];
}

void TTrails::Record(const TRun& Run) {
    const TLineage* Lineage = Run.Lineage();
    const bool Continues = FValid && Run.Ticks() == FTick + 1 && (Lineage != nullptr) == FWithIds &&
                           (!Lineage || Lineage->LastId() >= FLastId);
    if (!Continues)
        Restart(Run);
    else if (FWithIds)
        FollowIds(Run);
    else
        FollowPositions(Run);
    FTick = Run.Ticks();
    FLastId = Lineage ? Lineage->LastId() : 0;
}

void TTrails::Restart(const TRun& Run) {
    Clear();
    const TBeastTable& Beasts = Run.World().Beasts;
    const TLineage* Lineage = Run.Lineage();
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        const std::size_t At = std::size_t(Slot - 1);
        TrailOf[At] = std::int16_t(TakeTrail());
        Pool[std::size_t(TrailOf[At])].Start(PointOf(Beasts[Slot]));
        Ids[At] = Lineage ? Lineage->IdAt(Slot) : 0;
        FCount = Slot;
    }
    FValid = true;
    FWithIds = Lineage != nullptr;
}

void TTrails::FollowIds(const TRun& Run) {
    const TBeastTable& Beasts = Run.World().Beasts;
    const TLineage& Lineage = *Run.Lineage();
    int Count = 0;
    while (Beasts.Occupied(Count + 1))
        ++Count;
    // No id given since the last record and as many beasts: none was born, so none died, and
    // every beast is in its slot.
    if (Lineage.LastId() == FLastId && Count == FCount) {
        for (int Slot = 1; Slot <= Count; ++Slot)
            Pool[std::size_t(TrailOf[std::size_t(Slot - 1)])].Add(PointOf(Beasts[Slot]));
        return;
    }

    // The beasts that lived before keep their order in the table (a death closes the gap
    // behind it, a division puts new ids in the parent's slot and at the end), so one walk
    // through the old slots finds each. Ids above the last one given before are this tick's.
    std::array<std::int16_t, MaxBeasts> NewTrailOf{};
    std::array<bool, MaxBeasts> Used{}; // an old slot whose trail went on
    int Old = 0;
    for (int Slot = 1; Slot <= Count; ++Slot) {
        const std::size_t At = std::size_t(Slot - 1);
        const std::uint64_t Id = Lineage.IdAt(Slot);
        NewTrailOf[At] = -1;
        if (Id == 0 || Id > FLastId)
            continue; // born this tick: after the walk
        while (Old < FCount && Ids[std::size_t(Old)] != Id)
            ++Old;
        assert(Old < FCount);
        if (Old == FCount)
            continue;
        NewTrailOf[At] = TrailOf[std::size_t(Old)];
        Used[std::size_t(Old)] = true;
        Pool[std::size_t(NewTrailOf[At])].Add(PointOf(Beasts[Slot]));
        ++Old;
    }
    // Each newborn goes on from the path of its nearest ancestor that lived at the last record
    // (its parent, or further up for a child that divided in the same tick): the first takes
    // the ancestor's trail, the others a copy.
    std::array<bool, MaxBeasts> Born{}; // a newborn that goes on from an ancestor's trail
    for (int Slot = 1; Slot <= Count; ++Slot) {
        const std::size_t At = std::size_t(Slot - 1);
        if (NewTrailOf[At] >= 0)
            continue;
        std::uint64_t Ancestor = Lineage.IdAt(Slot);
        while (Ancestor > FLastId) {
            const auto Node = Lineage.Nodes().find(Ancestor);
            Ancestor = Node == Lineage.Nodes().end() ? 0 : Node->second.Ancestor;
        }
        int From = -1;
        for (int S = 0; Ancestor != 0 && S < FCount; ++S)
            if (Ids[std::size_t(S)] == Ancestor)
                From = S;
        if (From < 0) {
            NewTrailOf[At] = std::int16_t(TakeTrail());
            Pool[std::size_t(NewTrailOf[At])].Start(PointOf(Beasts[Slot]));
            continue;
        }
        Born[At] = true;
        const int Parent = TrailOf[std::size_t(From)];
        if (!Used[std::size_t(From)]) {
            Used[std::size_t(From)] = true;
            NewTrailOf[At] = std::int16_t(Parent);
        } else {
            NewTrailOf[At] = std::int16_t(TakeTrail());
            Pool[std::size_t(NewTrailOf[At])] = Pool[std::size_t(Parent)];
        }
    }
    // Only now their new points, so that no copy above holds another half's.
    for (int Slot = 1; Slot <= Count; ++Slot)
        if (Born[std::size_t(Slot - 1)])
            Pool[std::size_t(NewTrailOf[std::size_t(Slot - 1)])].Add(PointOf(Beasts[Slot]));
    Finish(Count, NewTrailOf, Used);
    for (int Slot = 1; Slot <= Count; ++Slot)
        Ids[std::size_t(Slot - 1)] = Lineage.IdAt(Slot);
}

void TTrails::FollowPositions(const TRun& Run) {
    const TBeastTable& Beasts = Run.World().Beasts;
    std::array<std::int16_t, MaxBeasts> NewTrailOf{};
    std::array<bool, MaxBeasts> Used{};
    int Count = 0;
    int Old = 0;
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        Count = Slot;
        const std::size_t At = std::size_t(Slot - 1);
        const TTrailPoint Now = PointOf(Beasts[Slot]);
        int Found = -1;
        for (int S = Old; S < FCount && S < Old + PositionSearch && Found < 0; ++S)
            if (WithinStep(Pool[std::size_t(TrailOf[std::size_t(S)])].Last(), Now))
                Found = S;
        if (Found >= 0) {
            NewTrailOf[At] = TrailOf[std::size_t(Found)];
            Used[std::size_t(Found)] = true;
            Pool[std::size_t(NewTrailOf[At])].Add(Now);
            Old = Found + 1;
        } else {
            // Born this tick, as far as positions tell: its path starts here.
            NewTrailOf[At] = std::int16_t(TakeTrail());
            Pool[std::size_t(NewTrailOf[At])].Start(Now);
        }
    }
    Finish(Count, NewTrailOf, Used);
}

void TTrails::Finish(int Count, const std::array<std::int16_t, MaxBeasts>& NewTrailOf,
                     const std::array<bool, MaxBeasts>& Used) {
    for (int S = 0; S < FCount; ++S)
        if (!Used[std::size_t(S)])
            FreeTrail(TrailOf[std::size_t(S)]); // its beast died, or divided
    TrailOf = NewTrailOf;
    FCount = Count;
}

} // namespace wimmelfeld
