// The session's pace, for the window and the page alike: the speed bar's intervals, the
// time-lapse's frame, the history's refreshes and the film's frames. One home for each number,
// so that a change here is a change of both faces.
#pragma once

#include "Trails.h"

#include <cstdint>

namespace wimmelfeld {

// The speed bar's position p gives SpeedBase - p milliseconds between ticks: 200 ms at the left
// end (p = 1) to 1 ms at the right end (p = 200).
inline constexpr int SpeedBase = 201;
// Until the bar is first moved the timer keeps the interval it starts with, not SpeedBase - 180.
inline constexpr int StartInterval = 20; // milliseconds

// The timer's interval for the speed bar at Position (1..200), milliseconds.
constexpr int SpeedInterval(int Position) {
    return SpeedBase - Position;
}

// Time-lapse: each frame runs as many ticks as fit into FrameBudget, then the field is painted
// once. With trails or the heat map on, the frame's plain ticks come first and the last
// TrailLength are recorded: recording every tick would cost as much as the tick.
inline constexpr std::int64_t FrameBudget = 15'000'000; // nanoseconds
inline constexpr int TrailLength = TTrails::Length;     // ticks, as long as a trail
// A face whose frames come from the screen (the page's animation frames, every 16.7 ms at
// 60 Hz) starts a frame's ticks once the speed bar's interval is over but for this much: waiting
// for the whole interval would skip one frame in two at the bar's start, 20 ms.
inline constexpr int LapseSlack = 8; // milliseconds

// How often a shown history brings its labels up to date. The chart follows as often, but no
// more often than lets it take 1 / ChartShare of the time: a chart of thousands of points costs
// tens of milliseconds, which the run should not lose.
inline constexpr int HistoryRefreshInterval = 250; // milliseconds
inline constexpr int ChartShare = 20;              // 1 / 20: at most 5 % of the time

// A film: 30 frames to a second of the face's own time. A face held up longer than
// MaxFilmRepeats frames (one second of film) loses the time beyond from the film rather than
// showing one picture for long.
inline constexpr int FilmRate = 30; // frames a second
inline constexpr std::uint64_t MaxFilmRepeats = FilmRate;

} // namespace wimmelfeld
