#include "Trails.h"

#include "Run.h"

#include <cassert>

namespace wimmelfeld {

namespace {

TTrailPoint PointOf(const TBeast& Beast) {
    return {std::int16_t(Beast.X), std::int16_t(Beast.Y)};
}

} // namespace

// Every living beast holds one trail, and a death gives its trail back before a division can
// take one: at most MaxBeasts at any moment.
TTrails::TTrails() : Pool(MaxBeasts) {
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
    if (!FValid || Run.Ticks() != FTick + 1 || !Follow(Run))
        Restart(Run);
    FTick = Run.Ticks();
}

void TTrails::Restart(const TRun& Run) {
    Clear();
    const TBeastTable& Beasts = Run.World().Beasts;
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        const std::size_t At = std::size_t(Slot - 1);
        TrailOf[At] = std::int16_t(TakeTrail());
        Pool[std::size_t(TrailOf[At])].Start(PointOf(Beasts[Slot]));
        FCount = Slot;
    }
    FValid = true;
}

bool TTrails::Follow(const TRun& Run) {
    // The slots as the world changed them, event by event; the points of the tick only after
    // the last, so that a new half's copy of its parent's path ends where the parent stood at
    // the last record, and both halves go on from there.
    for (const TTickEvent& Event : Run.World().Events()) {
        const int Slot = Event.Slot;
        if (Event.Count != FCount || Slot < 1 || Slot > FCount)
            return false;
        if (Event.Kind == TTickEventKind::Death) {
            FreeTrail(TrailOf[std::size_t(Slot - 1)]);
            for (int S = Slot; S < FCount; ++S)
                TrailOf[std::size_t(S - 1)] = TrailOf[std::size_t(S)];
            --FCount;
        } else {
            if (Event.Child() > MaxBeasts)
                return false;
            const int Half = TakeTrail();
            Pool[std::size_t(Half)] = Pool[std::size_t(TrailOf[std::size_t(Slot - 1)])];
            TrailOf[std::size_t(FCount)] = std::int16_t(Half);
            ++FCount;
        }
    }
    const TBeastTable& Beasts = Run.World().Beasts;
    int Count = 0;
    while (Beasts.Occupied(Count + 1))
        ++Count;
    if (Count != FCount)
        return false;
    for (int Slot = 1; Slot <= FCount; ++Slot)
        Pool[std::size_t(TrailOf[std::size_t(Slot - 1)])].Add(PointOf(Beasts[Slot]));
    return true;
}

} // namespace wimmelfeld
