// When a film takes its frames: frame N's time is N / FilmRate seconds after the start, frame
// 0's at once, by the face's own clock. The arithmetic only; the face takes the picture and
// hands it to its encoder.
#pragma once

#include "Pacing.h"

#include <cstdint>

namespace wimmelfeld {

struct TFilmDue {
    std::uint64_t Add = 0;     // frames to add now, each the picture shown now
    std::uint64_t Dropped = 0; // frames' time lost so far while the face was held up
};

// The frames due Elapsed milliseconds after the film's start when Taken frames were added and
// Dropped frames' time was lost before: as many as are missing, up to MaxFilmRepeats of one
// picture; the time beyond is lost (Dropped grows), so that a face held up shows one picture
// for at most a second.
TFilmDue FilmFramesDue(std::uint64_t Elapsed, std::uint64_t Taken, std::uint64_t Dropped);

} // namespace wimmelfeld
