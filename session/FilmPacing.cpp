/*
 * Counts the film frames due now, capping the repeats of one picture.
 */
#include "FilmPacing.h"

namespace wimmelfeld {

TFilmDue FilmFramesDue(std::uint64_t Elapsed, std::uint64_t Taken, std::uint64_t Dropped) {
    const std::uint64_t Due = Elapsed * FilmRate / 1000 + 1 - Dropped;
    if (Due <= Taken)
        return {0, Dropped};
    std::uint64_t Missing = Due - Taken;
    // For example, at 1000 ms with none taken or dropped, 31 frames are due, 30 are added and
    // Dropped becomes 1.
    if (Missing > MaxFilmRepeats) {
        Dropped += Missing - MaxFilmRepeats;
        Missing = MaxFilmRepeats;
    }
    return {Missing, Dropped};
}

} // namespace wimmelfeld
