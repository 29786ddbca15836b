// The time-lapse's frame: how many ticks to run before the field is painted once, read from a
// clock the face gives, so that the window, the page and a test with a clock of its own plan
// their frames alike.
//
// A frame runs its plain ticks in growing batches while its budget lasts, reading the clock
// after each batch rather than after each tick (a reading costs about 1 % of a settled world's
// tick, and a browser's clock is coarse): each batch at most doubles the last and takes half
// the time left at the pace so far, so that the frame ends near its budget without passing it
// by more than a batch at the end. With trails or the heat map on, TrailLength recorded ticks
// follow, and the next frame's plain ticks stop as much earlier as they took, so that the
// frame keeps its length.
#pragma once

#include "Pacing.h"

#include <cstdint>

namespace wimmelfeld {

class TFramePlan {
public:
    // A frame begins at Now (nanoseconds of the face's steady clock); Recorded: trails or the
    // heat map are on, and recorded ticks follow the plain ones.
    void Begin(std::int64_t Now, bool Recorded);
    // The plain ticks to run next, the clock reading Now after the last batch ran whole; 0 once
    // the frame's plain ticks are over. The first batch of a frame is one tick, whatever the
    // clock says: every frame moves the world.
    std::uint32_t NextBatch(std::int64_t Now);
    // The recorded ticks that follow the plain ones: TrailLength with trails or heat on, else 0.
    std::uint32_t RecordedTicks() const { return FRecorded ? std::uint32_t(TrailLength) : 0; }
    // The recorded ticks ran from Start to End: the next recorded frame's plain ticks end as
    // much earlier.
    void RecordedRan(std::int64_t Start, std::int64_t End) { FRecordedTime = End - Start; }

    // The plain ticks this frame has asked for so far.
    std::uint64_t PlainTicks() const { return FDone; }
    // The plain ticks' budget of the frame begun last, nanoseconds.
    std::int64_t Budget() const { return FRecorded ? FrameBudget - FRecordedTime : FrameBudget; }

private:
    std::int64_t FBegin = 0;
    bool FRecorded = false;
    std::uint64_t FDone = 0;        // plain ticks asked for in this frame
    std::uint32_t FBatch = 0;       // the last batch asked for; 0 before the frame's first
    bool FOver = false;             // the frame's plain ticks are over
    std::int64_t FRecordedTime = 0; // how long the last frame's recorded ticks took
};

// Whether a face whose frames come from the screen starts a time-lapse frame's ticks now:
// SinceLast milliseconds after the last began, with the speed bar at Interval milliseconds. At
// 200 ms five frames a second run their ticks; from about 16 ms on every frame does.
constexpr bool LapseFrameDue(double SinceLast, int Interval) {
    return SinceLast >= Interval - LapseSlack;
}

} // namespace wimmelfeld
