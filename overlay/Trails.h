// Each beast's path over its last Length ticks, followed through the table's changes: a death
// moves the beasts behind it down a slot, a division appends the child. With the run's lineage
// a beast is known by its id, and both halves of a division go on from their parent's path;
// without one (a world loaded from a file written before ids) a beast is taken to be the one
// that stood within a step of where it stands, in its slot or a few behind, and a child's path
// starts at its birth.
#pragma once

#include "Beast.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wimmelfeld {

class TRun;

struct TTrailPoint {
    std::int16_t X = 0, Y = 0; // the beast's X and Y (its square's lower-right pixel)
};

// A ring of the last Length points, oldest first when read through At.
class TTrail {
public:
    static constexpr int Length = 200;

    void Start(TTrailPoint At) {
        First = 0;
        Count = 1;
        Points[0] = At;
    }
    void Add(TTrailPoint At) {
        if (Count < Length) {
            Points[std::size_t((First + Count) % Length)] = At;
            ++Count;
        } else {
            Points[std::size_t(First)] = At;
            First = (First + 1) % Length;
        }
    }
    int Size() const { return Count; }
    // Point Index 0..Size()-1, 0 the oldest.
    TTrailPoint At(int Index) const { return Points[std::size_t((First + Index) % Length)]; }
    TTrailPoint Last() const { return At(Count - 1); }

private:
    std::array<TTrailPoint, Length> Points{};
    int First = 0;
    int Count = 0;
};

class TTrails {
public:
    static constexpr int Length = TTrail::Length;

    TTrails();

    // Appends each living beast's position after a tick, following the beasts as the table
    // moved them. Starts every trail anew when Run's tick is not the one after the last
    // recorded (ticks skipped, a new world, a world loaded).
    void Record(const TRun& Run);
    void Clear();

    // Whether trails are recorded at all, and the tick of the last record.
    bool Empty() const { return !FValid; }
    std::uint64_t Tick() const { return FTick; }
    // The trail of the beast in Slot 1..MaxBeasts at the last record, nullptr for a slot that
    // held no beast then.
    const TTrail* Of(int Slot) const;

private:
    void Restart(const TRun& Run);
    void FollowIds(const TRun& Run);
    void FollowPositions(const TRun& Run);
    // The table's new trails in place of the old, those old ones not Used given back.
    void Finish(int Count, const std::array<std::int16_t, MaxBeasts>& NewTrailOf,
                const std::array<bool, MaxBeasts>& Used);
    int TakeTrail();           // an unused trail from the pool
    void FreeTrail(int Trail); // back into the pool

    bool FValid = false;
    bool FWithIds = false;
    std::uint64_t FTick = 0;
    std::uint64_t FLastId = 0; // the lineage's last id at the last record
    int FCount = 0;            // beasts at the last record
    // Per slot (index Slot - 1) at the last record: the beast's id (with ids) and the index of
    // its trail in the pool. Trails move between slots by index, not by copying 200 points.
    std::array<std::uint64_t, MaxBeasts> Ids{};
    std::array<std::int16_t, MaxBeasts> TrailOf{};
    std::vector<TTrail> Pool;
    std::vector<std::int16_t> Unused;
};

} // namespace wimmelfeld
