// Each beast's path over its last Length ticks, followed through the table's changes as the
// world recorded them in the tick (TWorld::Events()): a death moves the beasts behind it down a
// slot, a division appends the new half, and both halves go on from their parent's path.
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

    // Appends each living beast's position after a tick, following the beasts through the
    // tick's deaths and divisions. Starts every trail anew when Run's tick is not the one after
    // the last recorded (ticks skipped, a new world, a world loaded), and when the tick's record
    // does not fit the table as it was at the last record (the table was changed otherwise).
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
    // The trails through the tick's record of Run's world; false where the record does not fit
    // the slots (the trails are then to be started anew).
    bool Follow(const TRun& Run);
    int TakeTrail();           // an unused trail from the pool
    void FreeTrail(int Trail); // back into the pool

    bool FValid = false;
    std::uint64_t FTick = 0;
    int FCount = 0; // beasts at the last record
    // Per slot (index Slot - 1) at the last record: the index of its beast's trail in the pool.
    // Trails move between slots by index, not by copying 200 points.
    std::array<std::int16_t, MaxBeasts> TrailOf{};
    std::vector<TTrail> Pool;
    std::vector<std::int16_t> Unused;
};

} // namespace wimmelfeld
